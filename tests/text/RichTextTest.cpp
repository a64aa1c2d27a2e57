/*
 * Feeds markup to parseRichText and compares the resulting runs in a compact written form. One
 * parameterized test serves three groups: markup that takes effect, markup that is shown literally
 * because it is not a valid tag, and input whose characters or stray closers are mended. The
 * remaining tests cover the label's own style, the style left open at the end and the plain text
 * without tags.
 */
#include "platform/text/RichText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace qm {
namespace {

// "[text:size]" per run, with "b"/"i" and the colour as #RRGGBBAA when it is not black.
std::string describe(StyledText const& styled)
{
    std::string out;
    for (auto const& run : styled.runs) {
        char size[32];
        // %g drops needless zeros, so 24 prints as "24" and 60% of it as "14.4".
        std::snprintf(size, sizeof size, "%g", run.style.font_size);
        // begin and end are byte offsets into the UTF-8 text. A run that split a character would
        // show up as broken text here.
        out += "[" + styled.text.substr(run.begin, run.end - run.begin) + ":" + size;
        if (run.style.bold)
            out += "b";
        if (run.style.italic)
            out += "i";
        Color c = run.style.color;
        // Black is left out, so expectations show a colour just where a tag or the base style sets
        // another one.
        if (!(c == Color{0, 0, 0, 1})) {
            char hex[16];
            // Rounding matters: a channel of 128/255 multiplied back may land slightly below 128,
            // and truncation would then print 7F instead of 80.
            auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
            std::snprintf(hex, sizeof hex, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
            out += hex;
        }
        out += "]";
    }
    return out;
}

struct MarkupCase {
    char const* name;
    std::string markup;
    std::string expected;
};

// The three groups below instantiate this one fixture, and the parameter's name becomes the last
// part of the test name.
class RichTextParses : public testing::TestWithParam<MarkupCase> {};

TEST_P(RichTextParses, Runs)
{
    TextStyle base;
    // Percentages refer to this size: 60% gives 14.4 and 50% gives 12.
    base.font_size = 24;
    StyledText styled = parseRichText(GetParam().markup, base);
    EXPECT_EQ(describe(styled), GetParam().expected);
}

// A percentage is taken from the label's size and not from the enclosing tag, so 50% inside size
// 40 gives 12, not 20. Sizes and colours nest as stacks, each closer returning to the level below.
// Bold is counted: after one of two closers the text is still bold, and since "a" and "b" then
// share a style they form a single run "ab". Bold and italic close independently, even when their
// tags overlap.
INSTANTIATE_TEST_SUITE_P(WellFormed, RichTextParses, testing::Values(
    MarkupCase{"Plain", "hello", "[hello:24]"},
    MarkupCase{"Empty", "", ""},
    MarkupCase{"SizeClosed", "現在<size=32>1200</size>ポイント", "[現在:24][1200:32][ポイント:24]"},
    MarkupCase{"SizeOpenToTheEnd", "<size=50>300</size>ポイントで購入しますか？", "[300:50][ポイントで購入しますか？:24]"},
    MarkupCase{"PercentOfLabelSize", "1200<size=60%> Points", "[1200:24][ Points:14.4]"},
    MarkupCase{"PercentIgnoresEnclosingSize", "<size=40>a<size=50%>b", "[a:40][b:12]"},
    MarkupCase{"FractionalSize", "<size=12.5>a", "[a:12.5]"},
    MarkupCase{"NestedUnclosed", "<size=24>第三巻：<size=34>星の夜", "[第三巻：:24][星の夜:34]"},
    MarkupCase{"NestedByStack", "<size=30>a<size=40>b</size>c</size>d", "[a:30][b:40][c:30][d:24]"},
    MarkupCase{"HexColor", "<color=#FF0000>red</color>x", "[red:24#FF0000FF][x:24]"},
    MarkupCase{"HexColorWithAlpha", "<color=#00FF0080>g", "[g:24#00FF0080]"},
    MarkupCase{"ShortHexColor", "<color=#0F0>g", "[g:24#00FF00FF]"},
    MarkupCase{"NamedColor", "<color=white>w", "[w:24#FFFFFFFF]"},
    MarkupCase{"QuotedNamedColor", "<color=\"blue\">b", "[b:24#0000FFFF]"},
    MarkupCase{"ColorsNest", "<color=red>a<color=blue>b</color>c", "[a:24#FF0000FF][b:24#0000FFFF][c:24#FF0000FF]"},
    MarkupCase{"TagNamesIgnoreCase", "<SIZE=30><COLOR=Red><B>x", "[x:30b#FF0000FF]"},
    MarkupCase{"BoldAndItalic", "<b>a<i>b</b>c</i>d", "[a:24b][b:24bi][c:24i][d:24]"},
    MarkupCase{"BoldCounts", "<b><b>a</b>b</b>c", "[ab:24b][c:24]"},
    MarkupCase{"AdjacentTagsMakeNoEmptyRun", "<size=30></size><color=red></color>a", "[a:24]"},
    MarkupCase{"LineBreakKept", "a\nb", "[a\nb:24]"}),
    [](auto const& param_info) { return std::string(param_info.param.name); });

// A tag that fails to parse is kept character by character, so the text shows what was typed. In
// "<<b>x" the first "<" is literal and the search starts again at the second, which does open
// bold. Braces are no markup, and in the last case the valid size tag has no text after it, so it
// leaves no run.
INSTANTIATE_TEST_SUITE_P(ShownAsTheyStand, RichTextParses, testing::Values(
    MarkupCase{"LessThan", "a < b > c", "[a < b > c:24]"},
    MarkupCase{"Unterminated", "<size=24x", "[<size=24x:24]"},
    MarkupCase{"EmptySize", "<size=>x", "[<size=>x:24]"},
    MarkupCase{"WordSize", "<size=big>x", "[<size=big>x:24]"},
    MarkupCase{"SignedSize", "<size=+4>x", "[<size=+4>x:24]"},
    MarkupCase{"DotWithoutFraction", "<size=1.>x", "[<size=1.>x:24]"},
    MarkupCase{"BlankInTag", "<size= 24>x", "[<size= 24>x:24]"},
    MarkupCase{"BadHex", "<color=#GG0000>x", "[<color=#GG0000>x:24]"},
    MarkupCase{"WrongHexLength", "<color=#12345>x", "[<color=#12345>x:24]"},
    MarkupCase{"UnknownColorName", "<color=teal>x", "[<color=teal>x:24]"},
    MarkupCase{"UnknownTag", "<u>x</u>", "[<u>x</u>:24]"},
    MarkupCase{"LessThanBeforeTag", "<<b>x", "[<:24][x:24b]"},
    MarkupCase{"TagTooLong", "<color=#FF0000FF000000000000000000000000>x",
               "[<color=#FF0000FF000000000000000000000000>x:24]"},
    MarkupCase{"Braces", "{0}<size=60%>", "[{0}:24]"}),
    [](auto const& param_info) { return std::string(param_info.param.name); });

// "\r\n" counts as one break, not two. The NUL is appended as a char because it would end a string
// literal. The stray byte FF becomes one replacement character, and so does the cut-off three-byte
// sequence E3 81 as a whole. Splitting the literal after \xFF keeps the following "b" from being
// read as a hex digit.
INSTANTIATE_TEST_SUITE_P(Mended, RichTextParses, testing::Values(
    MarkupCase{"UnbalancedClosersDropped", "a</size>b</color></b></i>c", "[abc:24]"},
    MarkupCase{"CrLf", "a\r\nb\rc", "[a\nb\nc:24]"},
    MarkupCase{"UnicodeLineSeparators", "a\u2028b\u2029c", "[a\nb\nc:24]"},
    MarkupCase{"TabIsBlank", "a\tb", "[a b:24]"},
    MarkupCase{"ControlsDropped", std::string("a\x01\x7F") + '\0' + "b", "[ab:24]"},
    MarkupCase{"InvalidUtf8Replaced", "a\xFF" "b\xE3\x81", "[a\uFFFDb\uFFFD:24]"}),
    [](auto const& param_info) { return std::string(param_info.param.name); });

// The stray </b> cannot switch off the bold of the label, because closers undo tags and nothing
// below them. After </color> the text returns to the label's white, not to black.
TEST(RichText, LabelStyleIsTheOutermostLevel)
{
    TextStyle base;
    base.font_size = 30;
    base.bold = true;
    base.color = {1, 1, 1, 1};
    EXPECT_EQ(describe(parseRichText("a</b><color=red>b</color>c", base)), "[a:30b#FFFFFFFF][b:30b#FF0000FF][c:30b#FFFFFFFF]");
}

TEST(RichText, EndStyleIsWhatIsOpenAtTheEnd)
{
    StyledText styled = parseRichText("a<size=40>\n", TextStyle{});
    // The size tag is never closed and just a line break follows it, yet its size has to be
    // reported.
    EXPECT_EQ(styled.end_style.font_size, 40);
}

TEST(RichText, PlainTextDropsTags)
{
    EXPECT_EQ(plainText("現在<size=32>1200</size>ポイント"), "現在1200ポイント");
}

}
}
