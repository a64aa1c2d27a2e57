/*
 * Measures and breaks text with a real installed font and checks the resulting lines, sizes and
 * positions. Most expectations are relative, such as twice the height of one line, so they do not
 * depend on the font's metrics; the Japanese cases rely on full-width characters being as wide as
 * the font size. Fixtures derived from TextLayoutTest share a static engine, while the tests for
 * fonts build their own. The last group covers an engine without a usable font, which must give
 * empty results instead of failing.
 */
#include "platform/text/TextEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.h"

namespace qm {
namespace {

class TextLayoutTest : public testing::Test {
protected:
    // Runs once per test suite, and the derived parameterized fixtures are suites of their own, so
    // the engine is created and deleted again for each of them. Tests in one suite share it and
    // must not change it.
    static void SetUpTestSuite() { engine = new TextEngine(); }
    static void TearDownTestSuite()
    {
        delete engine;
        engine = nullptr;
    }
    // A fatal failure in SetUp skips the test body, so a machine without the font gets this
    // message instead of a row of confusing layout failures.
    void SetUp() override { ASSERT_TRUE(engine->hasFont()) << "fonts-noto-cjk must be installed"; }

    static TextStyle style(float size = 24)
    {
        TextStyle s;
        s.font_size = size;
        return s;
    }

    // Joins the runs of a line, so tests can compare the line breaks without caring how styles
    // split the text.
    static std::vector<std::string> lineTexts(TextLayout const& layout)
    {
        std::vector<std::string> out;
        for (auto const& line : layout.lines) {
            std::string text;
            for (auto const& run : line.runs)
                text += run.text;
            out.push_back(text);
        }
        return out;
    }

    static TextEngine* engine;
};

TextEngine* TextLayoutTest::engine = nullptr;

// Puts the separator between parts, with none before the first or after the last.
std::string join(std::vector<std::string> const& parts, std::string const& between = "")
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i ? between : "") + parts[i];
    return out;
}

// A string shorter than the prefix compares unequal, so this is false for an empty line.
bool startsWith(std::string const& s, std::string const& prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

// Ten full-width characters fill a 240-unit line at size 24, so the eleventh would start the
// next line; when it may not start a line (strict Japanese rules), the tenth goes down with it.
struct ClosingMarkCase {
    char const* name;
    std::string mark;
};

class JapaneseClosingMarks : public TextLayoutTest, public testing::WithParamInterface<ClosingMarkCase> {};

TEST_P(JapaneseClosingMarks, NeverStartALine)
{
    std::string text = "あいうえおかきくけこ" + GetParam().mark + "さしすせそ";
    auto lines = lineTexts(engine->layout(text, style(), {240, 400}));
    // Fatal, because the next lines index both entries.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "あいうえおかきくけ");
    EXPECT_EQ(lines[1], "こ" + GetParam().mark + "さしすせそ");
}

INSTANTIATE_TEST_SUITE_P(Marks, JapaneseClosingMarks, testing::Values(
    ClosingMarkCase{"FullStop", "。"},
    ClosingMarkCase{"Comma", "、"},
    ClosingMarkCase{"ClosingBracket", "」"},
    ClosingMarkCase{"ClosingDoubleBracket", "』"},
    ClosingMarkCase{"ClosingParenthesis", "）"},
    ClosingMarkCase{"Exclamation", "！"},
    ClosingMarkCase{"LongVowelMark", "ー"},
    ClosingMarkCase{"SmallTsu", "っ"},
    ClosingMarkCase{"SmallYa", "ゃ"},
    ClosingMarkCase{"SmallYu", "ゅ"},
    ClosingMarkCase{"SmallYo", "ょ"},
    ClosingMarkCase{"SmallA", "ぁ"},
    ClosingMarkCase{"SmallKatakanaTsu", "ッ"},
    ClosingMarkCase{"SmallKatakanaE", "ェ"}),
    [](auto const& param_info) { return std::string(param_info.param.name); });

TEST_F(TextLayoutTest, OpeningBracketNeverEndsALine)
{
    // The bracket is the tenth character and would just fit into 240 units. Its partner "こ" would
    // not, so the bracket moves down with it and the first line keeps nine characters.
    auto lines = lineTexts(engine->layout("あいうえおかきくけ「こさしすせそ」", style(), {240, 400}));
    EXPECT_THAT(lines, testing::ElementsAre("あいうえおかきくけ", "「こさしすせそ」"));
}

TEST_F(TextLayoutTest, LongJapaneseSentenceWrapsWithinTheWidth)
{
    std::string text =
        "探偵たちは雨の降る夜、古い図書館の奥で一冊の本を見つけた。「これは、誰が書いたものだろう」と彼女は言い、"
        "頁をめくった。そこには、この街の誰も知らない物語が、小さな文字でびっしりと書かれていた。";
    // 300 units hold twelve characters of size 24, with 12 units to spare.
    float width = 300;
    TextLayout layout = engine->layout(text, style(), {width, 1000});
    auto lines = lineTexts(layout);
    ASSERT_GE(lines.size(), 5u);
    // Nothing may be lost or added at the breaks, so the lines joined without a separator have to
    // give the input.
    EXPECT_EQ(join(lines), text);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(layout.lines[i].width, width) << lines[i];
        // Keeps the rules for marks from pulling down too much: 75% of 300 is 225, so nine
        // full-width characters, 216 units, would already be too short.
        EXPECT_GT(layout.lines[i].width, width * 0.75f) << "line " << i << " is short: " << lines[i];
        for (char const* mark : {"。", "、", "」"})
            EXPECT_FALSE(startsWith(lines[i], mark)) << lines[i];
    }
}

TEST_F(TextLayoutTest, EnglishWrapsAtSpaces)
{
    std::string text = "The detectives of Quillmere walked through the rain to the old library by the river.";
    TextLayout layout = engine->layout(text, style(), {200, 1000});
    auto lines = lineTexts(layout);
    ASSERT_GE(lines.size(), 3u);
    // The space at a break belongs to neither line, hence the separator: putting one back at each
    // break restores the sentence.
    EXPECT_EQ(join(lines, " "), text);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(layout.lines[i].width, 200) << lines[i];
        EXPECT_NE(lines[i].back(), ' ');
        EXPECT_NE(lines[i].front(), ' ');
    }
}

TEST_F(TextLayoutTest, WordWiderThanTheBoxIsCutBetweenCharacters)
{
    // There is no space to break at, so the word is cut where the width runs out. Joining without
    // a separator shows that no hyphen or blank is inserted.
    std::string text = "Supercalifragilisticexpialidocious";
    TextLayout layout = engine->layout(text, style(), {100, 1000});
    auto lines = lineTexts(layout);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(join(lines), text);
    for (auto const& line : layout.lines)
        EXPECT_LE(line.width, 100);
}

TEST_F(TextLayoutTest, NoWrapBreaksOnlyAtLineBreaks)
{
    TextStyle s = style();
    s.wrap = TextWrap::NoWrap;
    // The first line is far wider than the 50 units given, which must not matter with NoWrap.
    auto lines = lineTexts(engine->layout("a long line that would wrap\nsecond", s, {50, 100}));
    EXPECT_THAT(lines, testing::ElementsAre("a long line that would wrap", "second"));
}

TEST_F(TextLayoutTest, LineBreaksMakeLinesEvenWhenEmpty)
{
    // Three line breaks make four lines: a break at the very end opens another, empty line. Text
    // with no characters at all has no lines.
    EXPECT_THAT(lineTexts(engine->layout("a\n\nb\n", style(), {500, 500})), testing::ElementsAre("a", "", "b", ""));
    EXPECT_TRUE(engine->layout("", style(), {500, 500}).lines.empty());
}

TEST_F(TextLayoutTest, PreferredHeightGrowsWithLines)
{
    float one = engine->preferredHeight("短い", style(), 600);
    ASSERT_GT(one, 0);
    // Line height depends on the font size and not on the characters, so a second line doubles the
    // height exactly.
    EXPECT_FLOAT_EQ(engine->preferredHeight("短い\n行", style(), 600), 2 * one);
    std::string long_text;
    for (int i = 0; i < 30; ++i)
        long_text += "語";
    // Thirty characters of 24 units are 720 wide. A width of 240 takes ten per line and gives
    // three lines, while 720 fits them all in one, so a line that fills the width exactly must not
    // wrap.
    EXPECT_FLOAT_EQ(engine->preferredHeight(long_text, style(), 240), 3 * one);
    EXPECT_FLOAT_EQ(engine->preferredHeight(long_text, style(), 720), one);
    EXPECT_EQ(engine->preferredHeight("", style(), 600), 0);
}

TEST_F(TextLayoutTest, PreferredHeightFollowsSizeTags)
{
    float plain = engine->preferredHeight("ポイント", style(), 600);
    // The largest run sets the height of the line, though most of the text is smaller.
    float big = engine->preferredHeight("<size=60>300</size>ポイント", style(), 600);
    float small = engine->preferredHeight("<size=50%>ポイント", style(), 600);
    // The bounds leave room for rounding: 60 / 24 is 2.5 and has to exceed 2, and 50% is 0.5 and
    // has to stay below 0.6.
    EXPECT_GT(big, plain * 2);
    EXPECT_LT(small, plain * 0.6f);
    // An empty line is as tall as the size in force where it breaks.
    EXPECT_FLOAT_EQ(engine->preferredHeight("<size=60>\n</size>a", style(), 600), big + plain);
}

TEST_F(TextLayoutTest, LineSpacingSpreadsLines)
{
    TextStyle spaced = style();
    spaced.line_spacing = 1.5f;
    float one = engine->preferredHeight("a", style(), 600);
    // Spacing applies to the step from one line to the next, and the last line counts plain. Three
    // lines at 1.5 are therefore 1.5 * 2 + 1 = 4 line heights, not 4.5.
    EXPECT_FLOAT_EQ(engine->preferredHeight("a\nb\nc", spaced, 600), one * 1.5f * 2 + one);
}

TEST_F(TextLayoutTest, PreferredWidthIsTheWidestLine)
{
    float short_line = engine->preferredWidth("abc", style());
    float long_line = engine->preferredWidth("abcdef", style());
    EXPECT_GT(short_line, 0);
    EXPECT_GT(long_line, short_line);
    EXPECT_FLOAT_EQ(engine->preferredWidth("abc\nabcdef\nab", style()), long_line);
    // A trailing blank counts in preferredWidth but not in the size of a layout, as the next line
    // shows. Code that sizes a box from one and draws with the other has to expect that
    // difference.
    EXPECT_GT(engine->preferredWidth("abcdef ", style()), long_line);
    EXPECT_FLOAT_EQ(engine->layout("abcdef ", style(), {500, 100}).size.x, long_line);
}

TEST_F(TextLayoutTest, BoldUsesTheBoldFace)
{
    // The bold text must be wider, which would not hold if the regular face were still used for
    // measuring.
    EXPECT_GT(engine->preferredWidth("<b>Bold Detective</b>", style()), engine->preferredWidth("Bold Detective", style()));
    TextStyle bold = style();
    bold.bold = true;
    // A bold base style and a <b> tag have to lead to the same face and so to the same width.
    EXPECT_FLOAT_EQ(engine->preferredWidth("Bold Detective", bold), engine->preferredWidth("<b>Bold Detective</b>", style()));
}

TEST_F(TextLayoutTest, RunsKeepTheirStyleAndSitSideBySide)
{
    TextLayout layout = engine->layout("現在<size=32><color=#FF0000>1200</color></size>ポイント", style(), {600, 100});
    ASSERT_EQ(layout.lines.size(), 1u);
    auto const& runs = layout.lines[0].runs;
    // The two tags around "1200" change its style together, so the line has three runs and no
    // empty ones between them.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].text, "1200");
    EXPECT_EQ(runs[1].font_size, 32);
    EXPECT_EQ(runs[1].color, (Color{1, 0, 0, 1}));
    // A run starts where the one before it ends, and the widths add up to that of the line, so a
    // change of size leaves neither gap nor overlap.
    EXPECT_FLOAT_EQ(runs[1].x, runs[0].x + runs[0].width);
    EXPECT_FLOAT_EQ(runs[2].x, runs[1].x + runs[1].width);
    EXPECT_FLOAT_EQ(layout.lines[0].width, runs[0].width + runs[1].width + runs[2].width);
}

// A share is the part of the unused space placed before the text: 0 puts it at the left or top,
// 0.5 in the middle, 1 at the right or bottom.
struct AlignCase {
    char const* name;
    TextAlign align;
    TextVerticalAlign vertical;
    float x_share;                      // of the free width left of the line
    float y_share;                      // of the free height above the text
};

class TextAlignment : public TextLayoutTest, public testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignment, PlacesTheTextInTheBox)
{
    TextStyle s = style();
    s.align = GetParam().align;
    s.vertical_align = GetParam().vertical;
    Vec2 box{400, 300};
    TextLayout layout = engine->layout("Case", s, box);
    ASSERT_EQ(layout.lines.size(), 1u);
    auto const& line = layout.lines[0];
    EXPECT_NEAR(line.runs[0].x, (box.x - line.width) * GetParam().x_share, 0.01);
    EXPECT_NEAR(line.y, (box.y - line.height) * GetParam().y_share, 0.01);
    // With a single line, the bounds equal that line's own rectangle and not the box.
    EXPECT_EQ(layout.bounds, (Rect{line.runs[0].x, line.y, line.width, line.height}));
}

INSTANTIATE_TEST_SUITE_P(Corners, TextAlignment, testing::Values(
    AlignCase{"TopLeft", TextAlign::Left, TextVerticalAlign::Top, 0, 0},
    AlignCase{"MiddleCenter", TextAlign::Center, TextVerticalAlign::Middle, 0.5f, 0.5f},
    AlignCase{"BottomRight", TextAlign::Right, TextVerticalAlign::Bottom, 1, 1}),
    [](auto const& param_info) { return std::string(param_info.param.name); });

TEST_F(TextLayoutTest, CentredLinesAlignOneByOne)
{
    TextStyle s = style();
    s.align = TextAlign::Center;
    TextLayout layout = engine->layout("a\nwide line", s, {400, 100});
    ASSERT_EQ(layout.lines.size(), 2u);
    // Both lines have their middle at 200, half the box width. If the block were centred as a
    // whole, the short line would sit off the middle.
    for (auto const& line : layout.lines)
        EXPECT_NEAR(line.runs[0].x + line.width / 2, 200, 0.01);
    // The bounds are as wide as the widest line, which is the second one here.
    EXPECT_FLOAT_EQ(layout.bounds.w, layout.lines[1].width);
}

struct MissingFontCase {
    char const* name;
    std::string family;
};

class MissingFont : public testing::TestWithParam<MissingFontCase> {};

TEST_P(MissingFont, LogsOnceAndMeasuresEmpty)
{
    std::vector<std::string> errors;
    log::setStderrEnabled(false);
    // Collects error lines by reference, so the sink has to go before errors does.
    int sink = log::addSink([&](log::Level level, std::string_view line) {
        if (level == log::Level::Error)
            errors.emplace_back(line);
    });
    {
        // The inner block destroys the engine while the sink is still attached, so an error logged
        // during destruction would count as well.
        TextEngine engine(FontSettings{GetParam().family});
        EXPECT_FALSE(engine.hasFont());
        EXPECT_EQ(engine.preferredHeight("<size=40>探偵", TextStyle{}, 300), 0);
        EXPECT_EQ(engine.preferredWidth("探偵", TextStyle{}), 0);
        TextLayout layout = engine.layout("探偵\nです", TextStyle{}, {300, 100});
        EXPECT_TRUE(layout.lines.empty());
        // An empty layout still gives a picture object, and its width is 0, so callers can test
        // for that.
        EXPECT_EQ(engine.picture(layout, 1).width, 0);
    }
    log::removeSink(sink);
    log::setStderrEnabled(true);
    // One message in all, although five calls follow the construction: a missing font must not
    // fill the log each time text is measured.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], testing::HasSubstr("font"));
}

// The family may be a name or a path. The last case is a file that exists and can be read but is
// no font, so opening it successfully is not enough.
INSTANTIATE_TEST_SUITE_P(Sources, MissingFont, testing::Values(
    MissingFontCase{"UnknownFamily", "No Such Family Quillmere"},
    MissingFontCase{"EmptyFamily", ""},
    MissingFontCase{"MissingFile", "/nonexistent/font.ttf"},
    MissingFontCase{"FileThatIsNoFont", QM_SOURCE_DIR "/tests/text/CMakeLists.txt"}),
    [](auto const& param_info) { return std::string(param_info.param.name); });

// Uses a path instead of a family name, and a collection file that holds several fonts. The test
// needs the Noto CJK fonts installed at exactly this place.
TEST(FontFile, PathOpensTheFileDirectly)
{
    TextEngine engine(FontSettings{"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"});
    ASSERT_TRUE(engine.hasFont());
    EXPECT_GT(engine.preferredWidth("探偵", TextStyle{}), 0);
}

}
}
