#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::save_text {

// What separates the parts of stored lists, grids and three-level lists; no stored id holds one.
inline constexpr std::string_view kSeparators = ",;!";

// The parts of a stored value between separators. The empty part after a closing separator
// is not a part: "a,b," and "a,b" both give a and b.
std::vector<std::string_view> split(std::string_view text, char separator);

// The parts when there are at least `size` of them, the first `size` only; otherwise nothing.
std::optional<std::vector<std::string_view>> splitFixed(std::string_view text, char separator, size_t size);

// Each value followed by the separator.
void appendList(std::string& out, const std::vector<std::string>& values, char separator = ',');
template <typename Ints>
void appendIntList(std::string& out, const Ints& values)
{
    for (auto value : values) {
        out += std::to_string(value);
        out += ',';
    }
}

// Rows of cells: each cell followed by ",", each row by ";".
void appendGrid(std::string& out, const std::vector<std::vector<std::string>>& rows);

std::string boolText(bool value);

}
