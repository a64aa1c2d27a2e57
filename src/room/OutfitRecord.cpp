/*
 * Gives the composition a forgiving view of one outfit row and cuts its list columns into entries.
 * OutfitRecord keeps a pointer into the grid, and the views it returns point into the same cells,
 * so the grid must outlive them and stay unchanged meanwhile. The parts from splitAt likewise
 * point into the text they were cut from.
 */
#include "room/OutfitRecord.h"

#include "content/Const.h"
#include "content/TextParse.h"
#include "content/Util.h"
#include "platform/base/Log.h"
#include "room/UtilKisekae.h"

namespace qm::kisekae {

std::string charaName(int chara)
{
    std::string key = Util::getKyaraName(chara, Const::KYARA_NAME_MINI_KOMOJI);
    return key.empty() ? "character " + std::to_string(chara) : key;
}

void logDamage(int chara, int column, std::string_view what)
{
    log::warning("Outfit of " + charaName(chara) + ", column " + std::to_string(column) + ": " + std::string(what));
}

OutfitRecord::OutfitRecord(StringGrid const& kisekae, int chara, Report report)
{
    if (chara >= 1 && static_cast<size_t>(chara) <= kisekae.size())
        row_ = &kisekae[static_cast<size_t>(chara - 1)];
    if (report == Report::Silent)
        return;
    // A missing row counts as 0 columns. The logged column is the first one missing: 12 for a row
    // of 12.
    size_t const columns = row_ ? row_->size() : 0;
    if (columns < SaveData::KISEKAE_COLUMNS)
        logDamage(chara, static_cast<int>(columns),
                  "the record has " + std::to_string(columns) + " of " + std::to_string(SaveData::KISEKAE_COLUMNS) +
                      " columns; the missing ones are drawn empty");
}

std::string_view OutfitRecord::operator[](int column) const
{
    if (!row_ || column < 0 || static_cast<size_t>(column) >= row_->size()) {
        // A missing list reads as a list of empty entries, so that only the row is reported.
        switch (column) {
        case Util::KisekaeColumn::ACCESSORIES: return "non.non.non";
        case Util::KisekaeColumn::ITEM_SLOTS: return "non.non.non.non.non.non";
        default: return "non";
        }
    }
    // A present cell comes back as stored, so it may be blank or padded; isEmptyEntry allows for
    // both.
    return (*row_)[static_cast<size_t>(column)];
}

std::vector<std::string_view> splitAt(std::string_view text, std::string_view separators)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        // Each character of `separators` cuts by itself: "a.b,c" with ".," gives three parts.
        size_t const end = text.find_first_of(separators, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        // After a final separator `start` equals the length, which substr accepts, and so the last
        // part is empty.
        start = end + 1;
    }
}

bool isEmptyEntry(std::string_view entry)
{
    std::string_view const trimmed = trim(entry);
    return trimmed.empty() || trimmed == "non";
}

}
