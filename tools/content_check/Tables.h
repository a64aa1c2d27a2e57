#pragma once

#include "ContentCheck.h"

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qm::content_check {

enum Column { ID, JP, ENG, JP2, ENG2, PARA1, PARA2, PARA3, PARA4, PARA5, PARA6, COLUMN_COUNT };

struct Row {
    std::array<std::string, COLUMN_COUNT> cells;
    int line = 0;

    std::string const& operator[](Column column) const { return cells[static_cast<size_t>(column)]; }
};

struct List {
    std::string name;
    std::string file;  // relative to the root
    std::vector<Row> rows;

    // The first row whose ID equals `id`, as the game's lookups take it.
    Row const* find(std::string_view id) const;
};

// What every check reads, and where each reports.
struct Context {
    std::filesystem::path root;
    std::map<std::string, List, std::less<>> lists;
    std::vector<Problem> problems;

    void report(std::string file, int line, std::string message);
    void report(List const& list, Row const& row, std::string message);
    // A list by name; an empty list when it did not load.
    List const& list(std::string_view name) const;
};

// The names of the 28 lists, in the order of the content asset.
std::vector<std::string_view> const& listNames();

// Reads assets/content/Str/<List>.csv for every list: a missing or malformed file, a wrong
// header and rows that are not eleven cells are reported; rows of other widths are skipped.
void loadLists(Context& context);

// Reads a CSV file below the root; faults are reported and give no rows.
std::vector<std::vector<std::string>> readCsv(Context& context, std::string const& file, std::vector<int>* lines);

}
