#include "platform/novel/NovelText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace qm {

namespace {

size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

char32_t decodeAt(std::string_view text, size_t at, size_t length)
{
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    switch (length) {
    case 1:
        return byte(0);
    case 2:
        return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3:
        return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    default:
        return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
    }
}

bool isWhite(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680
        || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F
        || c == 0x3000;
}

}

std::vector<std::string_view> codePoints(std::string_view text)
{
    std::vector<std::string_view> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t length = sequenceLength(static_cast<unsigned char>(text[i]));
        if (i + length > text.size())
            length = 1;
        out.push_back(text.substr(i, length));
        i += length;
    }
    return out;
}

std::string trimText(std::string_view text)
{
    auto points = codePoints(text);
    size_t first = 0;
    size_t last = points.size();
    auto white = [&](size_t i) { return isWhite(decodeAt(points[i], 0, points[i].size())); };
    while (first < last && white(first))
        ++first;
    while (last > first && white(last - 1))
        --last;
    if (first == last)
        return {};
    auto begin = static_cast<size_t>(points[first].data() - text.data());
    auto end = static_cast<size_t>(points[last - 1].data() - text.data()) + points[last - 1].size();
    return std::string(text.substr(begin, end - begin));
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
    if (t.empty() || t[0] == '-' || t[0] == '+')
        return std::nullopt;
    char* end = nullptr;
    float value = std::strtof(t.c_str(), &end);
    if (end != t.c_str() + t.size() || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

}
