/*
 * Small text helpers that work on bytes and keep no state. Parsing reports failure through an
 * empty optional and never by a special number, so a parsed 0 is distinct from bad input.
 */
#include "content/TextParse.h"

#include <charconv>

namespace qm {
namespace {

bool isAsciiBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}

std::optional<int32_t> parseInt(std::string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isAsciiBlank(text[begin]))
        ++begin;
    while (end > begin && isAsciiBlank(text[end - 1]))
        --end;
    auto digits = text.substr(begin, end - begin);
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty())
        return std::nullopt;
    // Parsed as a wider magnitude so that "-2147483648" is accepted and one past it is not.
    int64_t magnitude = 0;
    // from_chars stops at the first character that is no digit, so "12a" parses as 12 and is
    // refused by the end-pointer test. It also takes a minus sign itself, which is why "+-5" has
    // to be caught by the sign test.
    auto const [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (ec != std::errc() || ptr != digits.data() + digits.size() || magnitude < 0)
        return std::nullopt;
    int64_t const value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

std::string formatThreeDigits(int value)
{
    // Widened before negating, because the lowest int has no positive counterpart in int. For -7
    // the magnitude "7" is padded to "007" and the sign goes in front afterwards, so it does not
    // count as a digit.
    auto const magnitude = value < 0 ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
    auto digits = std::to_string(magnitude);
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    // An empty pattern is found at every position without advancing `pos`, so the loop below would
    // never end.
    if (from.empty())
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    for (;;) {
        size_t const hit = text.find(from, pos);
        if (hit == std::string_view::npos)
            break;
        out.append(text.substr(pos, hit - pos));
        out.append(to);
        // The search goes on behind the match in the source, so inserted text is not searched
        // again: "aaa" with "aa" replaced by "b" gives "ba".
        pos = hit + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

}
