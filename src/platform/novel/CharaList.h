#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The speaker-name table of the readers (CHARA_LIST.csv of the content folder): row 0 is the header "Key", "Japanese",
// "English"; each further row maps a speaker key as written in the scenarios to its display
// names. A key may occur more than once; the first row wins.
class CharaList {
public:
    static constexpr size_t ROWS = 184;
    using Row = std::array<std::string, 3>;

    // At most ROWS rows, the header first.
    std::vector<Row> rows;

    // The first row after the header whose trimmed key equals the trimmed `key`, or null.
    const Row* find(std::string_view key) const;

    // Replaces the rows with the file's. A missing or malformed file leaves the table empty;
    // short rows are padded, rows past the 183rd dropped. Problems are returned as
    // "<file>:<line>: <what>".
    std::vector<std::string> load(const std::filesystem::path& file);
};

}
