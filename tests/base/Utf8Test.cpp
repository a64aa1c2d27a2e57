/*
 * Compares the UTF-8 helpers' results with tables of byte strings and fixed offsets. Each test
 * mixes in malformed bytes: decoding must refuse them, while trimming and splitting must keep them
 * unchanged.
 */
#include "platform/base/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

TEST(Utf8, DecodesOnlyWellFormedSequences)
{
    struct Case {
        std::string_view bytes;
        std::optional<char32_t> value;
        size_t length;
    };
    // Joining the payload bits alone would turn c0 a0 into U+0020, ed a0 80 into U+D800 and f4 90
    // 80 80 into U+110000, so the decoder has to check the range as well.
    Case const cases[] = {
        {"a", U'a', 1},
        {"\u00e9", U'\u00e9', 2},
        {"\u3000", U'\u3000', 3},
        {"\U0001F600", U'\U0001F600', 4},
        {"\xc0\xa0", std::nullopt, 0},          // overlong space
        {"\xe0\x80\xa0", std::nullopt, 0},      // overlong space in three bytes
        {"\xed\xa0\x80", std::nullopt, 0},      // surrogate
        {"\xf4\x90\x80\x80", std::nullopt, 0},  // past U+10FFFF
        {"\xe3\x80", std::nullopt, 0},          // cut short
        {"\x80", std::nullopt, 0},              // a continuation alone
        {"\xff", std::nullopt, 0},
    };
    for (auto const& c : cases) {
        size_t length = 0;
        EXPECT_EQ(utf8::decode(c.bytes, 0, length), c.value) << testing::PrintToString(std::string(c.bytes));
        EXPECT_EQ(length, c.length);
        // This holds because each input is either a single character or malformed, so one decode
        // covers the whole text.
        EXPECT_EQ(utf8::isValid(c.bytes), c.value.has_value());
    }
}

TEST(Utf8, TrimsUnicodeSpaceOnly)
{
    struct Case {
        std::string_view text;
        std::string_view trimmed;
    };
    Case const cases[] = {
        {"  kami \t", "kami"},
        {"\u3000柚月\u3000", "柚月"},
        {"\u00a0a b\u2003", "a b"},
        {"\u2028x\u0085", "x"},
        {"   ", ""},
        {"", ""},
        {"\xff x \xfe", "\xff x \xfe"},
        {" \xe3\x80", "\xe3\x80"},
        {"\xc0\xa0x", "\xc0\xa0x"},  // an overlong space is no space
    };
    for (auto const& c : cases)
        EXPECT_EQ(utf8::trim(c.text), c.trimmed) << '"' << c.text << '"';
}

TEST(Utf8, CountsAndCutsByCodePoint)
{
    std::string_view const text = "【図書館】ab";
    EXPECT_EQ(utf8::codePointCount(text), 7u);
    EXPECT_EQ(utf8::byteOffset(text, 0), 0u);
    EXPECT_EQ(utf8::byteOffset(text, 2), 6u);
    // Five characters of three bytes and the letter a make 15 + 1 = 16; from index 7 on, the
    // answer stays at the full 17 bytes.
    EXPECT_EQ(utf8::byteOffset(text, 6), 16u);
    EXPECT_EQ(utf8::byteOffset(text, 7), text.size());
    EXPECT_EQ(utf8::byteOffset(text, 99), text.size());

    // The stray byte becomes a piece of its own, so the pieces joined together give the input
    // back.
    std::vector<std::string_view> const points = utf8::codePoints("a\u3000\xffz");
    EXPECT_EQ(points, (std::vector<std::string_view>{"a", "\u3000", "\xff", "z"}));
}

}
}
