/*
 * Trims text and reads numbers from it; both parsers accept a value only if the whole trimmed text
 * forms one, and otherwise return nullopt.
 */
#include "platform/novel/NovelText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/base/Utf8.h"

namespace qm {

std::string trimText(std::string_view text)
{
    return std::string(utf8::trim(text));
}

bool isBlankText(std::string_view text)
{
    return trimText(text).empty();
}

std::optional<int64_t> parseInteger(std::string_view text)
{
    std::string t = trimText(text);
    std::string_view digits = t;
    bool negative = false;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    // from_chars takes a minus itself, so a second sign is refused here: "+-5" would otherwise
    // parse as -5.
    if (digits.empty() || digits[0] == '+' || digits[0] == '-')
        return std::nullopt;
    int64_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<float> parseSeconds(std::string_view text)
{
    std::string t = trimText(text);
    // Empty text must stop here: strtof would consume nothing, end would equal the end of the
    // text, and the result would be 0.
    if (t.empty() || t[0] == '-' || t[0] == '+')
        return std::nullopt;
    char* end = nullptr;
    float value = std::strtof(t.c_str(), &end);
    if (end != t.c_str() + t.size() || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

}
