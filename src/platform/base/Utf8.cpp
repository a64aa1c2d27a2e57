/*
 * Checks, decodes and cuts UTF-8 text held in string views, without changing or copying it.
 * sequenceLength decides what is well formed; decode, isValid and codePoints build on it, and trim
 * works through decode. codePointCount and byteOffset do not validate: they count the bytes that
 * are not continuation bytes, so their results agree with each other even on malformed text.
 */
#include "platform/base/Utf8.h"

namespace qm::utf8 {
namespace {

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}

// pos must lie inside the text, since the lead byte is read before any bounds test.
size_t sequenceLength(std::string_view text, size_t pos)
{
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char const lead = byte(pos);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    // The allowed range of the second byte, narrowed for four leads: E0 80 would be overlong, ED
    // A0 a surrogate, F0 80 overlong and F4 90 past U+10FFFF. Leads C0 and C1 could only begin
    // overlong forms and fall through to 0.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (pos + length > text.size())
        return 0;
    if (byte(pos + 1) < low || byte(pos + 1) > high)
        return 0;
    for (size_t k = 2; k < length; ++k)
        if (!isContinuation(byte(pos + k)))
            return 0;
    return length;
}

std::optional<char32_t> decode(std::string_view text, size_t pos, size_t& length)
{
    size_t const n = sequenceLength(text, pos);
    if (n == 0)
        return std::nullopt;
    // length is written only on success; on failure the caller's value stays.
    length = n;
    auto const lead = static_cast<unsigned char>(text[pos]);
    if (n == 1)
        return lead;
    // The mask keeps the lead's payload bits: 1F for two bytes, 0F for three, 07 for four. E3 81
    // 82 gives 3, then 3 * 64 + 1 = 193, then 193 * 64 + 2 = 12354, which is U+3042.
    char32_t value = lead & (0x7F >> n);
    for (size_t k = 1; k < n; ++k)
        value = (value << 6) | (static_cast<unsigned char>(text[pos + k]) & 0x3F);
    return value;
}

bool isValid(std::string_view text)
{
    for (size_t pos = 0; pos < text.size();) {
        size_t const n = sequenceLength(text, pos);
        if (n == 0)
            return false;
        pos += n;
    }
    return true;
}

bool isSpace(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680
        || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F
        || c == 0x3000;
}

std::string_view trim(std::string_view text)
{
    size_t begin = 0;
    while (begin < text.size()) {
        size_t length = 0;
        auto const c = decode(text, begin, length);
        if (!c || !isSpace(*c))
            break;
        begin += length;
    }
    size_t end = text.size();
    while (end > begin) {
        // Steps back over continuation bytes to a possible lead, at most four bytes in all. U+3000
        // is E3 80 80, so start moves back two bytes from the last one.
        size_t start = end - 1;
        while (start > begin && isContinuation(static_cast<unsigned char>(text[start])) && end - start < 4)
            --start;
        size_t length = 0;
        auto const c = decode(text, start, length);
        // The sequence must end exactly at end: in 20 80 the blank decodes, but the stray 80 after
        // it stops the trimming.
        if (!c || start + length != end || !isSpace(*c))
            break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

size_t codePointCount(std::string_view text)
{
    size_t count = 0;
    for (char c : text)
        if (!isContinuation(static_cast<unsigned char>(c)))
            ++count;
    return count;
}

size_t byteOffset(std::string_view text, size_t index)
{
    size_t pos = 0;
    for (size_t seen = 0; pos < text.size(); ++pos) {
        // seen rises at each code point start. In C3 A9 61, index 1 passes C3 with seen 0, skips
        // A9 and returns 2 at 61. Cutting at this offset does not split a well-formed character.
        if (!isContinuation(static_cast<unsigned char>(text[pos])) && seen++ == index)
            return pos;
    }
    return pos;
}

std::vector<std::string_view> codePoints(std::string_view text)
{
    std::vector<std::string_view> out;
    // The byte count is an upper bound on the pieces. They are views into text, which must outlive
    // them.
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        size_t const n = sequenceLength(text, pos);
        // A malformed byte advances by one, so the loop always makes progress.
        size_t const length = n == 0 ? 1 : n;
        out.push_back(text.substr(pos, length));
        pos += length;
    }
    return out;
}

}
