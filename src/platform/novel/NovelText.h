#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// Small text helpers of the scenario reader. "White space" is any Unicode white space,
// the ideographic space U+3000 included.
std::string trimText(std::string_view text);
bool isBlankText(std::string_view text);
// A decimal integer with optional blanks around it and a sign; nullopt for anything else.
std::optional<int64_t> parseInteger(std::string_view text);
// A finite, non-negative number of seconds ("0.5", "2"); nullopt for anything else.
std::optional<float> parseSeconds(std::string_view text);

}
