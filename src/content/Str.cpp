/*
 * Fills the 28 content lists from CSV files and finds them by name. loadFolder walks listNames,
 * empties each list, parses its file through rowsOf and gathers problems, which it logs together
 * at the end. A bad file costs only its own list; the others still load. listNames and the pointer
 * table in listOf run in parallel, so both must change together.
 */
#include "content/Str.h"

#include "platform/base/Csv.h"
#include "platform/base/Log.h"

#include <algorithm>

namespace qm {
namespace {

// The exact first non-blank row a file must have. The order is also that of StrItem::column,
// because cells are copied by position and not by name.
constexpr std::array<std::string_view, StrItem::COLUMN_COUNT> header{
    "ID", "JP", "ENG", "JP2", "ENG2", "PARA1", "PARA2", "PARA3", "PARA4", "PARA5", "PARA6"};

// Builds lines such as "UI.csv:3: row has 9 cells instead of 11; the missing ones are empty".
void problem(std::vector<std::string>& problems, std::string_view source, int line, std::string_view what)
{
    std::string text(source);
    text += ':';
    text += std::to_string(line);
    text += ": ";
    text += what;
    problems.push_back(std::move(text));
}

// A row of nothing but separators counts as blank, and so does one with no fields at all.
bool isBlank(const csv::Row& row)
{
    return std::all_of(row.fields.begin(), row.fields.end(), [](const std::string& field) { return field.empty(); });
}

// One template serves both list overloads: the return type follows the constness of self, so a
// const Str gives out pointers to const lists.
template <typename Self>
auto listOf(Self& self, std::string_view name) -> decltype(&self.UI)
{
    auto const& names = Str::listNames();
    auto const hit = std::find(names.begin(), names.end(), name);
    if (hit == names.end())
        return nullptr;
    decltype(&self.UI) lists[] = {&self.UI, &self.U0, &self.U1, &self.U2, &self.U3, &self.U4, &self.U5, &self.U7,
        &self.Chara, &self.Story, &self.Sub, &self.SubKashi, &self.SubTosyo, &self.SubKami, &self.SubShitate,
        &self.StoryId, &self.ItemYuzuki, &self.ItemHazuki, &self.ItemKuzuha, &self.ItemTokiwa, &self.ItemMutsuki,
        &self.ItemRaizo, &self.ItemKyoma, &self.ItemOswin, &self.ItemKabegami, &self.ItemPet, &self.ItemFriend,
        &self.ItemInterior};
    // This checks the number of entries, not their order. Two swapped pointers would still
    // compile, and rows would load into and be read from the wrong member.
    static_assert(std::size(lists) == Str::LIST_COUNT);
    return lists[hit - names.begin()];
}

}

const std::array<std::string_view, Str::LIST_COUNT>& Str::listNames()
{
    static constexpr std::array<std::string_view, LIST_COUNT> names{"UI", "U0", "U1", "U2", "U3", "U4", "U5", "U7",
        "Chara", "Story", "Sub", "SubKashi", "SubTosyo", "SubKami", "SubShitate", "StoryId", "ItemYuzuki",
        "ItemHazuki", "ItemKuzuha", "ItemTokiwa", "ItemMutsuki", "ItemRaizo", "ItemKyoma", "ItemOswin",
        "ItemKabegami", "ItemPet", "ItemFriend", "ItemInterior"};
    return names;
}

StrList* Str::list(std::string_view name) { return listOf(*this, name); }

const StrList* Str::list(std::string_view name) const { return listOf(*this, name); }

namespace {

StrList rowsOf(const csv::Table& table, std::string_view source, std::vector<std::string>& problems)
{
    // A parse error discards the whole table, including rows read before the error.
    if (!table.ok()) {
        problem(problems, source, table.error_line, table.error + "; the list is left empty");
        return {};
    }
    StrList rows;
    bool header_seen = false;
    for (auto const& row : table.rows) {
        if (isBlank(row))
            continue;
        if (!header_seen) {
            header_seen = true;
            // The four-iterator form also compares lengths, so a header with a twelfth column is
            // refused as well.
            if (!std::equal(header.begin(), header.end(), row.fields.begin(), row.fields.end())) {
                problem(problems, source, row.line, "the header is not ID,JP,ENG,JP2,ENG2,PARA1,…,PARA6; the list is left empty");
                return {};
            }
            continue;
        }
        size_t const cells = row.fields.size();
        if (cells != StrItem::COLUMN_COUNT)
            problem(problems, source, row.line,
                "row has " + std::to_string(cells) + " cells instead of 11"
                    + (cells < StrItem::COLUMN_COUNT ? "; the missing ones are empty" : "; the extra ones are dropped"));
        StrItem item;
        // The smaller count bounds both sides: with 9 cells columns 9 and 10 keep their empty
        // default, and with 13 the last two are never read.
        for (size_t i = 0; i < std::min<size_t>(cells, StrItem::COLUMN_COUNT); ++i)
            item.column(static_cast<int>(i)) = row.fields[i];
        rows.push_back(std::move(item));
    }
    return rows;
}

}

StrList Str::parseList(std::string_view csv_text, std::string_view source, std::vector<std::string>& problems)
{
    return rowsOf(csv::parse(csv_text), source, problems);
}

std::vector<std::string> Str::loadFolder(const std::filesystem::path& folder)
{
    std::vector<std::string> problems;
    for (auto name : listNames()) {
        // The name comes from listNames, so the pointer can't be null here.
        auto& rows = *list(name);
        // Clearing comes before the file check, so a reload with a missing file doesn't keep the
        // old rows.
        rows.clear();
        auto const file = folder / (std::string(name) + ".csv");
        // With an error code the check returns false instead of throwing, so an unreadable path is
        // reported as missing.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            problem(problems, file.string(), 0, "missing; the list is empty");
            continue;
        }
        rows = rowsOf(csv::parseFile(file), file.string(), problems);
    }
    for (auto const& line : problems)
        log::warning("Content: " + line);
    return problems;
}

}
