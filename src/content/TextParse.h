#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Utf8.h"

namespace qm {

// Unicode white space trimmed at both ends, and code points counted, as the base layer does.
using utf8::codePointCount;
using utf8::trim;

// Lenient decimal parse of a 32-bit integer: blanks around it and one leading sign allowed.
// Anything else, an empty text and values outside the 32-bit range give nothing.
std::optional<int32_t> parseInt(std::string_view text);

// Decimal text of at least three digits, zeros in front ("007", "-007", "1234").
std::string formatThreeDigits(int value);

// Every occurrence of `from` replaced by `to`; an empty `from` leaves the text unchanged.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

}
