/*
 * Checks how single rows of a scenario book become steps such as text, background, sprite, wait or
 * fade, and which problems are reported on the way. Each row goes through read(), which builds a
 * small content table, calls readRow() and returns the step together with its messages. Cells are
 * given by position: the command first, then its arguments, the Japanese text eighth and the
 * English text ninth. The last test covers the choice of label by language and needs no rows.
 */
#include <gtest/gtest.h>

#include "platform/novel/NovelContent.h"
#include "platform/novel/NovelScript.h"

namespace qm {
namespace {

// The last value of a layer marks the default of its kind, so BG and Chara are used when a row
// names no layer. The texture yuzuki is there so that a sprite name alone can serve as its texture
// label.
NovelContent content()
{
    NovelContent c;
    c.addTexture("bg_shop", {GraphicKind::Background, "Novel/Texture/BG/kashi_shop"});
    c.addTexture("yuzuki_smile", {GraphicKind::Sprite, "Novel/Texture/Chara/yuzuki_smile"});
    c.addTexture("yuzuki", {GraphicKind::Sprite, "Novel/Texture/Chara/yuzuki_normal"});
    c.addLayer({"BG", GraphicKind::Background, 0, true});
    c.addLayer({"BG_Front", GraphicKind::Background, 1, false});
    c.addLayer({"Chara", GraphicKind::Sprite, 10, true});
    c.addLayer({"Chara_Front", GraphicKind::Sprite, 11, false});
    return c;
}

// The step and the messages are kept together because a row with a problem can still yield a
// usable step.
struct Read {
    novel::Step step;
    std::vector<std::string> problems;
};

// Content is built afresh on each call, so no case can affect the next. Messages are collected
// rather than asserted here, which lets callers expect them.
Read read(BookRow const& row, NovelLanguage language = NovelLanguage::Japanese)
{
    Read out;
    auto c = content();
    out.step = readRow(row, c, language, [&](std::string const& m) { out.problems.push_back(m); });
    return out;
}

TEST(NovelScript, TextRowsAndWhatIsNeverShown)
{
    struct Case {
        BookRow row;
        NovelLanguage language;
        bool shown;
        std::string speaker;
        std::string text;
    };
    auto const ja = NovelLanguage::Japanese;
    auto const en = NovelLanguage::English;
    // Text is trimmed, full-width spaces included, but a comment must start with // in the very
    // first column: with a space before it, the line is shown as text. A stage direction in
    // full-width brackets and a blank text are hidden without a report.
    std::vector<Case> const cases = {
        {{"", "柚月", "", "", "", "", "", "　「よし」 "}, ja, true, "柚月", "「よし」"},
        {{"", "", "", "", "", "", "", "朝だ。", "Morning."}, en, true, "", "Morning."},
        {{"", "", "", "", "", "", "", "朝だ。", "Morning."}, ja, true, "", "朝だ。"},
        // A Japanese sheet read in English shows its only text.
        {{"", "", "", "", "", "", "", "朝だ。"}, en, true, "", "朝だ。"},
        {{"", "", "", "", "", "", "", "// comment"}, ja, false, "", ""},
        {{"", "", "", "", "", "", "", " // shown"}, ja, true, "", "// shown"},
        {{"", "", "", "", "", "", "", "（フェードアウト）"}, ja, false, "", ""},
        {{"", "", "", "", "", "", "", "   "}, ja, false, "", ""},
        {{}, ja, false, "", ""},
    };
    for (auto const& c : cases) {
        auto r = read(c.row, c.language);
        // Null when the step is something other than text, which is how a hidden row shows itself
        // here.
        auto const* text = std::get_if<novel::Text>(&r.step);
        ASSERT_EQ(text != nullptr, c.shown) << c.row.back();
        if (text) {
            EXPECT_EQ(text->speaker_key, c.speaker);
            EXPECT_EQ(text->text, c.text);
        }
        EXPECT_TRUE(r.problems.empty()) << r.problems.front();
    }
}

TEST(NovelScript, BackgroundAndSpriteArgumentsDefaultsAndErrors)
{
    // Arg6 is the seventh cell and holds the fade time, 0.5 here. The row after it leaves the cell
    // out and gets 0.2.
    auto bg = read({"Background", "bg_shop", "", "", "", "", "0.5"});
    auto const& b = std::get<novel::Background>(bg.step);
    EXPECT_EQ(b.path, "Novel/Texture/BG/kashi_shop");
    EXPECT_EQ(b.layer, "BG");
    EXPECT_FLOAT_EQ(b.fade, 0.5f);
    EXPECT_TRUE(bg.problems.empty());

    auto front = read({"Background", "bg_shop", "", "BG_Front"});
    EXPECT_EQ(std::get<novel::Background>(front.step).layer, "BG_Front");
    EXPECT_FLOAT_EQ(std::get<novel::Background>(front.step).fade, 0.2f);

    // Arg2 and Arg3 are empty, so label and layer take their defaults, while Arg4 and Arg5 give
    // the position (-180, 12).
    auto sprite = read({"Sprite", "yuzuki", "", "", "-180", "12"});
    auto const& s = std::get<novel::Sprite>(sprite.step);
    EXPECT_EQ(s.label, "yuzuki") << "the texture label defaults to the sprite name";
    EXPECT_EQ(s.layer, "Chara");
    EXPECT_EQ(s.position, (Vec2{-180, 12}));
    EXPECT_FLOAT_EQ(s.fade, 0.2f);

    struct Case {
        BookRow row;
        std::string problem;
    };
    // Chara is a known layer but one for sprites, so a background may not use it. A name of blanks
    // only counts as missing, and a speaker without text is reported instead of skipped.
    std::vector<Case> const errors = {
        {{"Background", "bg_nowhere"}, "bg_nowhere is not contained in file setting"},
        {{"Background", "bg_shop", "", "Sky"}, "Sky is not contained in layer setting"},
        {{"Background", "bg_shop", "", "Chara"}, "Chara is not contained in layer setting"},
        {{"Sprite", "hazuki", "hazuki_odd"}, "hazuki_odd is not contained in file setting"},
        {{"Sprite", "yuzuki", "", "Balcony"}, "Balcony is not contained in layer setting"},
        {{"Background"}, "Background needs a texture label in Arg1"},
        {{"Sprite", " "}, "Sprite needs a sprite name in Arg1"},
        {{"Teleport", "x"}, "unknown command 'Teleport'"},
        {{"Background", "bg_shop", "", "", "", "", "soon"}, "Arg6 is a time in seconds, not 'soon'"},
        {{"", "", "", "", "", "", "", "@dance"}, "unknown cue '@dance'"},
        {{"", "柚月"}, "the line of 柚月 has no text"},
    };
    for (auto const& c : errors) {
        auto r = read(c.row);
        // One mistake must give one message, with no further ones following from it.
        ASSERT_EQ(r.problems.size(), 1u) << c.problem;
        // rfind() with position 0 tests for a prefix, so a message may go on after the expected
        // words.
        EXPECT_EQ(r.problems[0].rfind(c.problem, 0), 0u) << r.problems[0];
    }
    // A bad layer still draws, on the default layer.
    EXPECT_EQ(std::get<novel::Background>(read({"Background", "bg_shop", "", "Sky"}).step).layer, "BG");
}

TEST(NovelScript, CuesAndFlowCommands)
{
    // A cue is written in the text column and gives the same kind of step as the command: @wait
    // 0.5 and the Wait row below both yield a Wait.
    EXPECT_FLOAT_EQ(std::get<novel::Wait>(read({"", "", "", "", "", "", "", "@wait 0.5"}).step).seconds, 0.5f);
    EXPECT_TRUE(std::holds_alternative<novel::Clear>(read({"", "", "", "", "", "", "", "@clear"}).step));
    EXPECT_FLOAT_EQ(std::get<novel::Wait>(read({"Wait", "2"}).step).seconds, 2.f);
    EXPECT_EQ(std::get<novel::Jump>(read({"Jump", "kashi_main_002"}).step).label, "kashi_main_002");
    EXPECT_EQ(std::get<novel::RemoveSprite>(read({"RemoveSprite", "yuzuki"}).step).name, "yuzuki");
    // The command decides even though the text cell holds a stage direction. With no time given
    // the fade lasts 0.5 seconds, not the 0.2 of backgrounds and sprites.
    auto fade = std::get<novel::Fade>(read({"FadeOut", "", "", "", "", "", "", "（フェードアウト）"}).step);
    EXPECT_TRUE(fade.out);
    EXPECT_FLOAT_EQ(fade.seconds, 0.5f);
    EXPECT_FALSE(std::get<novel::Fade>(read({"FadeIn", "", "", "", "", "", "1"}).step).out);
}

TEST(NovelScript, LabelsFollowTheLanguage)
{
    struct Case {
        std::string label;
        NovelLanguage language;
        std::string played;
    };
    // English labels end in exactly one _en however many came in, so converting twice changes
    // nothing: kami_sub_004_en_en becomes kami_sub_004_en. Japanese labels lose the suffix.
    std::vector<Case> const cases = {
        {"kashi_main_001", NovelLanguage::English, "kashi_main_001_en"},
        {"kashi_main_001_en", NovelLanguage::English, "kashi_main_001_en"},
        {"kashi_main_001_en", NovelLanguage::Japanese, "kashi_main_001"},
        {"kami_sub_004_en_en", NovelLanguage::English, "kami_sub_004_en"},
        {"kashi_main_001", NovelLanguage::Japanese, "kashi_main_001"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(labelForLanguage(c.label, c.language), c.played) << c.label;
}

}
}
