#include "content/TextParse.h"

#include <charconv>

namespace qm {
namespace {

bool isUnicodeSpace(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680
        || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F
        || c == 0x3000;
}

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Decodes the code point that starts at `pos`; its length in bytes goes to `length`. Gives
// nothing for a malformed sequence.
std::optional<char32_t> decodeAt(std::string_view text, size_t pos, size_t& length)
{
    auto const lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        length = 1;
        return lead;
    }
    size_t extra = 0;
    char32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        value = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (pos + extra >= text.size())
        return std::nullopt;
    for (size_t i = 1; i <= extra; ++i) {
        auto const b = static_cast<unsigned char>(text[pos + i]);
        if (!isContinuation(b))
            return std::nullopt;
        value = (value << 6) | (b & 0x3F);
    }
    length = extra + 1;
    return value;
}

bool isAsciiBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}

std::string_view trim(std::string_view text)
{
    size_t begin = 0;
    while (begin < text.size()) {
        size_t length = 0;
        auto const c = decodeAt(text, begin, length);
        if (!c || !isUnicodeSpace(*c))
            break;
        begin += length;
    }
    size_t end = text.size();
    while (end > begin) {
        size_t start = end - 1;
        while (start > begin && isContinuation(static_cast<unsigned char>(text[start])) && end - start < 4)
            --start;
        size_t length = 0;
        auto const c = decodeAt(text, start, length);
        if (!c || start + length != end || !isUnicodeSpace(*c))
            break;
        end = start;
    }
    return text.substr(begin, end - begin);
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
    auto const [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (ec != std::errc() || ptr != digits.data() + digits.size() || magnitude < 0)
        return std::nullopt;
    int64_t const value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

size_t codePointCount(std::string_view text)
{
    size_t count = 0;
    for (char c : text)
        if (!isContinuation(static_cast<unsigned char>(c)))
            ++count;
    return count;
}

std::string formatThreeDigits(int value)
{
    auto const magnitude = value < 0 ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
    auto digits = std::to_string(magnitude);
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to)
{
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
        pos = hit + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

}
