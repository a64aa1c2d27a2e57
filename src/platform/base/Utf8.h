#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// The one UTF-8 reader and white-space table of the program.
namespace qm::utf8 {

// Length (1 to 4) of the well-formed sequence at text[pos], or 0 when the bytes there are not
// one: overlong forms, surrogates, values past U+10FFFF and sequences cut short included.
size_t sequenceLength(std::string_view text, size_t pos);

// The code point of the well-formed sequence at text[pos] with its length in bytes; nothing
// when the bytes there are not one.
std::optional<char32_t> decode(std::string_view text, size_t pos, size_t& length);

bool isValid(std::string_view text);

// Unicode white space: the ASCII blanks, NEL, no-break and ideographic spaces (U+3000), the
// spaces U+2000 to U+200A and the line and paragraph separators.
bool isSpace(char32_t c);

// The text without white space at both ends; malformed bytes are never white space.
std::string_view trim(std::string_view text);

// Code points, counted as the bytes that do not continue a sequence.
size_t codePointCount(std::string_view text);

// Where code point `index` starts, by the same count; the text's size when it has no more.
size_t byteOffset(std::string_view text, size_t index);

// The text cut into its code points; a byte that starts no well-formed sequence is a piece of
// its own.
std::vector<std::string_view> codePoints(std::string_view text);

}
