/*
 * Checks that localised labels, pictures and marks take the current language when they are created
 * or shown, and otherwise change only when a refresh reaches them. The language comes from a
 * GengoScope that is asked at each lookup, so assigning `gengo` alters nothing on screen until
 * broadcastUpdateText runs. The fixture loads two layouts: requests usually start at "Board",
 * while "Aside" shows what must stay untouched. Small test behaviours count the requests or change
 * the tree while one is under way. The last test builds its own harness to check how faulty
 * layouts are reported.
 */
#include "content/LocalizationBehaviours.h"
#include "content/LocalizationText.h"
#include "content/LocalizationTextPro.h"
#include "content/UpdateText.h"

#include "Gengo.h"
#include "platform/base/Log.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/headless/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

using testing::GengoScope;

constexpr char const* kFixtures = QM_SOURCE_DIR "/tests/strings/fixtures";

// Counts the refresh requests it receives.
class RefreshCounter : public BehaviourOf<RefreshCounter>, public UpdateTextTarget {
public:
    static constexpr std::string_view kTypeName = "RefreshCounter";
    void UpdateText() override { ++count; }
    int count = 0;
};

// Two screens of localised elements, "Board" and "Aside", on the headless harness.
class LocalizationTest : public ::testing::Test {
protected:
    // Declared before the harness, so the language source is set before any element asks for it
    // and is removed only after the elements are gone.
    GengoScope language{0};
    Harness harness{{kFixtures, kFixtures + std::string("/layouts"), nullptr}};

    void SetUp() override
    {
        // Has to come before the loads, since the layouts name these behaviours by type.
        registerLocalizationBehaviours(harness.behaviours());
        harness.load("Board");
        harness.load("Aside");
        harness.step();
    }

    // The label's raw text, with size tags and unfilled placeholders; harness.labelText gives it
    // without the tags.
    std::string text(std::string_view path) { return harness.require(path).need<Label>().text(); }
    // Tells which picture is really loaded: the Japanese logo is 4 by 2, the English one 2 by 4.
    Vec2 logoSize() { return harness.require("Board/Logo").need<Image>().nativeSize(); }
};

TEST_F(LocalizationTest, ShownInTheLanguageWhenCreated)
{
    EXPECT_EQ(text("Board/Title"), "お知らせ");
    EXPECT_EQ(text("Board/Body"), "一行目\n二行目");
    // The same text is expected here under Japanese and, in the next test, under English.
    EXPECT_EQ(text("Board/OnlyEnglish"), "Only English");
    EXPECT_EQ(harness.require("Board/Logo").need<Image>().sprite(), "Pic/logo_jp");
    EXPECT_EQ(logoSize(), (Vec2{4, 2}));
    EXPECT_TRUE(harness.isActive("Board/Marks/Jp"));
    EXPECT_FALSE(harness.isActive("Board/Marks/En"));
    EXPECT_EQ(text("Aside/Title"), "別の画面");
}

TEST_F(LocalizationTest, RefreshRequestSwitchesEverythingBelowTheRoot)
{
    language.gengo = 1;
    // Switching alone changes nothing already shown.
    EXPECT_EQ(text("Board/Title"), "お知らせ");

    broadcastUpdateText(harness.require("Board"));
    harness.step();
    EXPECT_EQ(text("Board/Title"), "News");
    EXPECT_EQ(text("Board/Body"), "<size=30>First</size>\nSecond");
    EXPECT_EQ(harness.labelText("Board/Body"), "First\nSecond");
    EXPECT_EQ(text("Board/OnlyEnglish"), "Only English");
    EXPECT_EQ(logoSize(), (Vec2{2, 4}));
    EXPECT_FALSE(harness.isActive("Board/Marks/Jp"));
    EXPECT_TRUE(harness.isActive("Board/Marks/En"));
    // Lies outside the root the request started from, so it keeps its Japanese text although the
    // language is English.
    EXPECT_EQ(text("Aside/Title"), "別の画面");

    language.gengo = 0;
    broadcastUpdateText(harness.require("Board"));
    // Checked with no step in between: labels and marks change during the broadcast itself.
    EXPECT_EQ(text("Board/Title"), "お知らせ");
    EXPECT_TRUE(harness.isActive("Board/Marks/Jp"));
    EXPECT_FALSE(harness.isActive("Board/Marks/En"));
}

// A hidden element has no text at first and the request passes it by. It looks its text up on
// being shown, so it comes up in English although it was loaded under Japanese.
TEST_F(LocalizationTest, HiddenElementsFetchTheirTextWhenShown)
{
    auto& hidden = harness.require("Board/Hidden");
    EXPECT_EQ(hidden.need<Label>().text(), "");
    language.gengo = 1;
    broadcastUpdateText(harness.require("Board"));
    EXPECT_EQ(hidden.need<Label>().text(), "");
    hidden.setActive(true);
    harness.step();
    EXPECT_EQ(hidden.need<Label>().text(), "Hidden text");
}

TEST_F(LocalizationTest, CopiesOfATemplateShowTheCurrentLanguage)
{
    std::vector<LayoutProblem> problems;
    ObjectPtr tile = harness.layouts().templateOf("Tile", problems);
    ASSERT_TRUE(tile) << problems.size();
    // The copy takes its language at this moment, without a request.
    Object& first = instantiate(*tile, harness.require("Board"));
    EXPECT_EQ(first.need<Label>().text(), "新着");
    language.gengo = 1;
    Object& second = instantiate(*tile, harness.require("Aside"));
    EXPECT_EQ(second.need<Label>().text(), "New");
    // Making a second copy in English does not touch the first, which would need a request to
    // change.
    EXPECT_EQ(first.need<Label>().text(), "新着");
}

TEST_F(LocalizationTest, TextSetInCodeReplacesTheLayoutsText)
{
    auto& title = harness.require("Board/Title").need<LocalizationText>();
    // Replaces both languages at once and shows the current one immediately; the later request
    // then finds "Shop" without the text being set again.
    title.setLocalString(LocalizeString("ショップ", "Shop"));
    EXPECT_EQ(text("Board/Title"), "ショップ");
    language.gengo = 1;
    broadcastUpdateText(harness.require("Board"));
    EXPECT_EQ(text("Board/Title"), "Shop");
    EXPECT_EQ(title.localString(), LocalizeString("ショップ", "Shop"));
}

TEST_F(LocalizationTest, FormatValuesStayAcrossSwitches)
{
    EXPECT_EQ(text("Board/Points"), "現在<size=32>{0}</size>ポイント");
    // Until values are given, the placeholder is shown as it stands. The component keeps them, so
    // after the switch the English pattern is filled with the same 120.
    harness.require("Board/Points").need<LocalizationTextPro>().setFormatArgs({"120"});
    EXPECT_EQ(text("Board/Points"), "現在<size=32>120</size>ポイント");
    language.gengo = 1;
    broadcastUpdateText(harness.require("Board"));
    EXPECT_EQ(text("Board/Points"), "You have 120 points");
}

TEST_F(LocalizationTest, RequestReachesOnlyActiveObjectsBelowTheRoot)
{
    Object& board = harness.require("Board");
    auto& on_root = board.add<RefreshCounter>();
    auto& on_child = harness.require("Board/Marks/Jp").add<RefreshCounter>();
    auto& on_hidden = harness.require("Board/Hidden").add<RefreshCounter>();
    auto& outside = harness.require("Aside/Title").add<RefreshCounter>();
    broadcastUpdateText(board);
    // Starts lower down, so it misses the counter on Board (1 in all) but reaches the one on Jp a
    // second time (2 in all).
    broadcastUpdateText(harness.require("Board/Marks"));
    EXPECT_EQ(on_root.count, 1);
    EXPECT_EQ(on_child.count, 2);
    EXPECT_EQ(on_hidden.count, 0);
    EXPECT_EQ(outside.count, 0);

    // Marks and Jp are still switched on themselves, but a hidden parent is enough to keep a
    // request from them, so the count stays at 2.
    board.setActive(false);
    broadcastUpdateText(harness.require("Board/Marks"));
    EXPECT_EQ(on_child.count, 2);
}

// An answer that hides a later element or destroys itself is safe: elements no longer shown
// are skipped, and the copies it makes refresh by being created.
class Rebuilder : public BehaviourOf<Rebuilder>, public UpdateTextTarget {
public:
    static constexpr std::string_view kTypeName = "Rebuilder";
    void UpdateText() override
    {
        // The neighbour is reached through the parent, so this comes before the object gives
        // itself up for destruction.
        object().require("..").require("Title").setActive(false);
        destroy(object());
    }
};

TEST_F(LocalizationTest, AnswersMayChangeTheTree)
{
    Object& aside = harness.require("Aside");
    auto holder = Object::create("Rebuild");
    holder->add<Rebuilder>();
    // Index 0 places it ahead of Title, so its answer runs first and can hide Title before the
    // request gets there.
    aside.addChild(holder, 0);
    auto& counter = harness.require("Aside/Title").add<RefreshCounter>();
    language.gengo = 1;
    broadcastUpdateText(aside);
    harness.step();
    // Title was active when the request began; a count of 0 shows that activity is checked at each
    // element's turn and not once at the start.
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(aside.find("Rebuild"), nullptr);
    // Skipped while hidden, the label still has its Japanese text under English.
    EXPECT_EQ(harness.require("Aside/Title").need<Label>().text(), "別の画面");
}

TEST(LocalizationErrors, MissingPictureIsLoggedAndMissingLabelNamesTheObject)
{
    // English, so that the picture looked up is the one that does not exist.
    GengoScope language(1);
    Harness harness{{kFixtures, kFixtures + std::string("/layouts"), nullptr}};
    registerLocalizationBehaviours(harness.behaviours());
    std::vector<std::string> warnings;
    log::setStderrEnabled(false);
    int const sink = log::addSink([&](log::Level level, std::string_view line) {
        if (level == log::Level::Warning)
            warnings.emplace_back(line);
    });

    auto layout = harness.layouts().parse(R"({"name": "Broken", "components": {"Image": {}},
        "behaviour": {"type": "LocalizationImage", "japaneseSprite": "Pic/logo_jp", "englishSprite": "Pic/none"}})",
        "Broken.json");
    ASSERT_TRUE(layout.ok()) << layout.report();
    // Parsing alone succeeds; the missing picture shows up once the object is in the tree, so the
    // sink is removed only after this.
    harness.engine().root().addChild(layout.root);
    log::removeSink(sink);
    log::setStderrEnabled(true);
    // Compares the whole list, so a second warning would fail the test as well.
    EXPECT_EQ(warnings, std::vector<std::string>{"LocalizationImage: no picture \"Pic/none\" for Broken"});
    EXPECT_FALSE(harness.require("Broken").need<Image>().hasPicture());

    auto bare = harness.layouts().parse(R"({"name": "Bare", "behaviour": {"type": "LocalizationText", "en": "x"}})",
        "Bare.json");
    ASSERT_TRUE(bare.ok()) << bare.report();
    try {
        // The layout parses without complaint; the missing label is found only here, and the
        // exception must name the object.
        harness.engine().root().addChild(bare.root);
        FAIL() << "a text component without a label was accepted";
    } catch (LookupError const& e) {
        EXPECT_NE(std::string(e.what()).find("Bare"), std::string::npos) << e.what();
    }
}

}
}
