/*
 * Converts between lists or grids and their stored text; the append functions close every value
 * with a separator, and split drops the empty end this leaves.
 */
#include "data/SaveText.h"

namespace qm::save_text {

// The parts are views into text, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    size_t begin = 0;
    for (;;) {
        size_t const end = text.find(separator, begin);
        if (end == std::string_view::npos) {
            // For "a,b," begin ends at 4, the text's size, so nothing is added; empty text still
            // gives one empty part.
            if (begin < text.size() || parts.empty())
                parts.push_back(text.substr(begin));
            return parts;
        }
        parts.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
}

std::optional<std::vector<std::string_view>> splitFixed(std::string_view text, char separator, size_t size)
{
    auto parts = split(text, separator);
    if (parts.size() < size)
        return std::nullopt;
    // With size 2, "a,b,c" gives a and b.
    parts.resize(size);
    return parts;
}

void appendList(std::string& out, const std::vector<std::string>& values, char separator)
{
    for (auto const& value : values) {
        out += value;
        out += separator;
    }
}

void appendGrid(std::string& out, const std::vector<std::vector<std::string>>& rows)
{
    for (auto const& row : rows) {
        appendList(out, row);
        out += ';';
    }
}

std::string boolText(bool value) { return value ? "1" : "0"; }

}
