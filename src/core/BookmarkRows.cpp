/*
 * Keeps the record's bookmark rows in step with the novel player's save slots: row `no` belongs to
 * slot kFirstBookmarkSlot + no. bookmarkNote writes a row's naming columns as text and readNote
 * parses that text back, so the two must keep one format. The reconciling pass compares each row
 * with its save and writes the record once at the end, only if a row changed.
 */
#include "core/BookmarkRows.h"

#include "content/TextParse.h"
#include "data/SaveData.h"
#include "platform/base/Log.h"
#include "platform/novel/NovelSaveManager.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace qm {

namespace {

constexpr size_t kNamedColumns = 4;
// A first column of -1 marks an empty row; the reconciling pass tests that column alone.
constexpr std::array<int32_t, 5> kNoBookmark{-1, -1, -1, -1, 0};

// Pair 1..4, kind 1 (main) or 2 (side), volume and chapter: a note of any other shape is not ours.
std::optional<std::array<int32_t, kNamedColumns>> readNote(std::string_view note)
{
    std::array<int32_t, kNamedColumns> row{};
    size_t column = 0;
    // For "1,2,10,3" (size 8) the fields start at 0, 2, 4 and 7; the last sets start to 9, which
    // ends the loop.
    for (size_t start = 0; start <= note.size(); ++column) {
        size_t const end = std::min(note.find(',', start), note.size());
        // A fifth field is refused here, before it could be written past the end of the array.
        if (column == kNamedColumns)
            return std::nullopt;
        auto const value = parseInt(note.substr(start, end - start));
        if (!value)
            return std::nullopt;
        row[column] = *value;
        start = end + 1;
    }
    if (column != kNamedColumns || row[0] < 1 || row[0] > 4 || (row[1] != 1 && row[1] != 2))
        return std::nullopt;
    return row;
}

}

std::string bookmarkNote(std::array<int32_t, 5> const& row)
{
    std::string note;
    for (size_t column = 0; column < kNamedColumns; ++column)
        note += (column ? "," : "") + std::to_string(row[column]);
    return note;
}

bool takeBookmarkRowsFromSaves(SaveData& record, NovelSaveManager const& saves)
{
    bool changed = false;
    for (size_t no = 0; no < NovelSaveManager::kBookmarkCount && no < record.adv_save.size(); ++no) {
        size_t const slot = NovelSaveManager::kFirstBookmarkSlot + no;
        NovelSaveData const& save = saves.slot(slot);
        auto& row = record.adv_save[no];
        // Only a slot without a file clears its row; a file that holds no data leaves the row as
        // it is.
        if (saves.hasNoFile(slot) && row[0] != kNoBookmark[0]) {
            log::warning("The bookmark " + std::to_string(no) + "'s row " + bookmarkNote(row) + " has no save; it goes");
            row = kNoBookmark;
            changed = true;
            continue;
        }
        auto const named = save.has_data ? readNote(save.note) : std::nullopt;
        if (!named || std::equal(named->begin(), named->end(), row.begin()))
            continue;
        log::warning("The bookmark " + std::to_string(no) + "'s row " + bookmarkNote(row) + " is taken from its save: "
            + save.note);
        // The note has four columns, so the row's fifth keeps its value.
        std::copy(named->begin(), named->end(), row.begin());
        changed = true;
    }
    if (changed)
        record.saveAll();
    return changed;
}

bool deleteBookmark(SaveData& record, NovelSaveManager& saves, size_t no)
{
    if (no >= NovelSaveManager::kBookmarkCount || no >= record.adv_save.size())
        return false;
    if (!saves.erase(NovelSaveManager::kFirstBookmarkSlot + no))
        return false;
    record.adv_save[no] = kNoBookmark;
    record.saveAll();
    return true;
}

}
