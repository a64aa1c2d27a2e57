#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// Removes Unicode white space (U+3000 and the other spaces and separators included) at both
// ends. Invalid UTF-8 at an end is kept as it is.
std::string_view trim(std::string_view text);

// Lenient decimal parse of a 32-bit integer: blanks around it and one leading sign allowed.
// Anything else, an empty text and values outside the 32-bit range give nothing.
std::optional<int32_t> parseInt(std::string_view text);

// Number of Unicode code points (bytes that do not start a UTF-8 sequence are not counted).
size_t codePointCount(std::string_view text);

// Decimal text of at least three digits, zeros in front ("007", "-007", "1234").
std::string formatThreeDigits(int value);

// Every occurrence of `from` replaced by `to`; an empty `from` leaves the text unchanged.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

}
