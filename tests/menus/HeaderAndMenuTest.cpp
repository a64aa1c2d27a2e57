/*
 * Tests the header bar and the common menu on the game scene of MenuFixture, with screens,
 * bookmark pop-up and story side replaced by versions that write their calls into one Journal. A
 * test opens a menu copy with openMenu, waits out the fade-in and taps a button with tapOpened,
 * then checks the scene ids, the fades and the journal. The waits matter: the menu answers taps
 * only while flg is set, which is after the fade-in and before it starts to leave.
 */
#include "MenuFixture.h"

#include "core/HomeScene.h"
#include "core/Kyotu.h"
#include "data/SaveData.h"
#include "shop/U4_1.h"
#include "story/U2_1.h"
#include "room/U5_1.h"
#include "story/U2_2.h"
#include "story/U3_1.h"

#include <gmock/gmock.h>

namespace qm {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using S = SCENE_ID;

// Everything the header and the menu hand on to other parts, in the order it happened.
struct Journal {
    std::vector<std::string> lines;
};

class JournalScene : public Scene, public SettingsScene {
public:
    JournalScene(std::string code, Journal* journal) : Scene(code), journal_(journal) {}
    std::unique_ptr<Component> clone() const override { return std::make_unique<JournalScene>(*this); }

    void backButton() override { note("backButton"); }
    void startScene() override { note("startScene"); }
    void init() override { note("init"); }

private:
    void note(std::string const& what) { journal_->lines.push_back(std::string(typeName()) + "." + what); }
    Journal* journal_;
};

// A screen class of its own (its layout binds its handlers) writing down, as JournalScene does,
// instead of answering.
template <class Screen>
class JournalScreen : public Screen {
public:
    explicit JournalScreen(Journal* journal) : journal_(journal) {}
    // The copy shares the journal pointer, so calls on a cloned screen land in the same list.
    std::unique_ptr<Component> clone() const override { return std::make_unique<JournalScreen>(*this); }

    void backButton() override { note("backButton"); }
    void startScene() override { note("startScene"); }

private:
    // The screen's own type name goes in front, as in "U2_2.backButton". The dot also sets these
    // lines apart from those of JournalStory.
    void note(std::string const& what) { journal_->lines.push_back(std::string(this->typeName()) + "." + what); }
    Journal* journal_;
};

// The bookmark pop-up as the home screen starts it.
class JournalSiori : public BehaviourOf<JournalSiori>, public SioriPopUpView {
public:
    static constexpr std::string_view kTypeName = "JournalSiori";
    explicit JournalSiori(Journal* journal) : journal_(journal) {}
    void init(std::string const& str, bool fromReading) override
    {
        // Writes down the parent too, so the pop-up must already be in the tree when init is
        // called, and the test sees which layer it was put under.
        journal_->lines.push_back("SioriPopUp.init " + str + " " + (fromReading ? "reading" : "menu") + " under "
            + object().parent()->name());
    }

private:
    Journal* journal_;
};

// The story side as the menu sees it; records whether the menu still took taps at each call.
class JournalStory : public StorySide {
public:
    JournalStory(Journal& journal, std::function<bool()> menuOpen) : journal_(journal), menu_open_(std::move(menuOpen)) {}
    void SaveAutoMain() override { note("SaveAutoMain"); }
    void SaveAutoSub() override { note("SaveAutoSub"); }
    void endScenario() override { note("endScenario"); }
    void ShowAutoSaveButton(bool visible) override { note(std::string("ShowAutoSaveButton ") + (visible ? "1" : "0")); }
    bool saveLoadViewActive() const override { return false; }
    void DeleteAllSaves() override { note("DeleteAllSaves"); }
    void setSinarioName(std::string const&) override {}
    void StartStoryAsync(std::string const&) override {}

private:
    // Asks about the menu at the moment of the call, so the line proves the order: "SaveAutoMain
    // (menu taking taps)" came before the menu began to close, a bare "endScenario" after it.
    void note(std::string const& what) { journal_.lines.push_back(what + (menu_open_() ? " (menu taking taps)" : "")); }
    Journal& journal_;
    std::function<bool()> menu_open_;
};

class HeaderAndMenuTest : public testing::MenuFixture {
protected:
    Journal journal;
    // The copy opened last. It points into the scene and is good only until that copy has faded
    // out and been removed.
    Kyotu* menu = nullptr;

    void registerScreens(BehaviourRegistry& registry) override
    {
        registry.add("U3_1", [this] { return std::make_unique<JournalScreen<U3_1>>(&journal); });
        registry.add("U2_1", [this] { return std::make_unique<JournalScreen<U2_1>>(&journal); });
        registry.add("U2_2", [this] { return std::make_unique<JournalScreen<U2_2>>(&journal); });
        registry.add("U4_1", [this] { return std::make_unique<JournalScreen<U4_1>>(&journal); });
        registry.add("U5_1", [this] { return std::make_unique<JournalScreen<U5_1>>(&journal); });
    }

    Kyotu& openMenu(bool fromReading = false)
    {
        // The two ways in: over the story being read, or over the screens.
        Object& copy = fromReading ? header().ShowKyotuNovelLayer() : header().showKyotu();
        menu = &copy.need<Kyotu>();
        return *menu;
    }
    // Taps a menu button once the fade-in is over.
    void tapOpened(std::string const& button)
    {
        seconds(0.25);
        // On failure this leaves only the helper, not the test that called it.
        ASSERT_TRUE(menu->flg);
        // The path is taken from the copy itself, so the same helper works under either layer.
        harness.tap(menu->object().path() + "/Bg/" + button);
    }
};

TEST_F(HeaderAndMenuTest, TitleShowsThePictureOnlyForTheAtSign)
{
    struct Case {
        char const* str;
        bool text_shown;
        char const* text;
    };
    for (Case const& c : {Case{"@", false, ""}, Case{"", true, ""}, Case{"Shop", true, "Shop"}}) {
        SCOPED_TRACE(c.str);
        // Sets another title first, so that text left over from an earlier call would be noticed.
        // "@" must empty the text as well as hide it, while an empty title still shows the text
        // field.
        header().setMenuTitle("Before");
        header().setMenuTitle(c.str);
        EXPECT_EQ(harness.require("TopMenu/SceneTitle/Text").activeSelf(), c.text_shown);
        EXPECT_EQ(harness.require("TopMenu/SceneTitle/Title").activeSelf(), !c.text_shown);
        EXPECT_EQ(harness.labelText("TopMenu/SceneTitle/Text"), c.text);
    }
}

TEST_F(HeaderAndMenuTest, SubtitleHasThreePartsInJapaneseAndTwoInEnglish)
{
    // Ends on 0 again to show that the third part and the line come back after having been hidden.
    // All three texts are filled in both languages.
    for (int gengo : {0, 1, 0}) {
        SCOPED_TRACE(gengo);
        game->save_data->gengo = gengo;
        header().setSubTitle("A", "B", "C");
        EXPECT_EQ(harness.labelText("TopMenu/SubTitle/Text1"), "A");
        EXPECT_EQ(harness.labelText("TopMenu/SubTitle/Text2"), "B");
        EXPECT_EQ(harness.labelText("TopMenu/SubTitle/Text3"), "C");
        EXPECT_EQ(harness.require("TopMenu/SubTitle/Text3").activeSelf(), gengo == 0);
        EXPECT_EQ(harness.require("TopMenu/SubTitle/Line").activeSelf(), gengo == 0);
    }
}

TEST_F(HeaderAndMenuTest, ShowAndFadeTouchOnlyTheNamedParts)
{
    // The flags stand for the bar as a whole, its Back and its Info. In fadeMenu below the first
    // one stands for the title's text and picture instead.
    header().showTopMenu(true, false, true);
    header().showSubTitle(true);
    EXPECT_TRUE(harness.isActive("TopMenu"));
    EXPECT_FALSE(harness.require("TopMenu/SceneTitle/Back").activeSelf());
    EXPECT_TRUE(harness.require("TopMenu/SceneTitle/Info").activeSelf());
    EXPECT_TRUE(harness.require("TopMenu/SubTitle").activeSelf());

    header().fadeMenu(true, false, true, 0, 0.25f);
    header().fadeSubTitle(0, 0.5f);
    seconds(0.25);
    EXPECT_EQ(alpha("TopMenu/SceneTitle/Text"), 0);
    EXPECT_EQ(alpha("TopMenu/SceneTitle/Title"), 0);
    EXPECT_EQ(alpha("TopMenu/SceneTitle/Back"), 1);
    EXPECT_EQ(alpha("TopMenu/SceneTitle/Info"), 0);
    // The subtitle runs on its own 0.5 s, so it is still partly visible when the 0.25 s fade of
    // the bar is over.
    EXPECT_GT(alpha("TopMenu/SubTitle"), 0);
    seconds(0.25);
    EXPECT_EQ(alpha("TopMenu/SubTitle"), 0);

    // A fade-in asked for while a fade-out runs is the one that holds.
    header().fadeMenu(true, true, true, 0, 0.25f);
    harness.step(5);
    // Starts while the fade-out is under way. Had the older fade gone on, it would pull the alpha
    // back to 0 by the time of the check.
    header().fadeMenu(true, true, true, 1, 0.25f);
    seconds(0.5);
    EXPECT_EQ(alpha("TopMenu/SceneTitle/Text"), 1);
    EXPECT_EQ(alpha("TopMenu/SceneTitle/Back"), 1);

    header().showTopMenu(false, true, true);
    EXPECT_FALSE(harness.isActive("TopMenu"));
}

TEST_F(HeaderAndMenuTest, BackGoesToTheCurrentScreen)
{
    showOnly(S::U2_2);
    header().showTopMenu(true, true, true);
    harness.tap("TopMenu/SceneTitle/Back");
    EXPECT_THAT(journal.lines, ElementsAre("U2_2.backButton"));
}

TEST_F(HeaderAndMenuTest, InfoButtonOpensTheMenuUnderThePopUpLayer)
{
    showOnly(S::U2_2);
    header().showTopMenu(true, true, true);
    harness.tap("TopMenu/SceneTitle/Info");
    Object* copy = harness.require("PopUpLayer").child("Kyotu");
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->need<Kyotu>().fromReading);
    // The copy starts invisible and is in the tree at once, so it can be found before the fade has
    // run.
    EXPECT_EQ(copy->need<OpacityGroup>().alpha, 0);
    seconds(0.25);
    EXPECT_EQ(copy->need<OpacityGroup>().alpha, 1);
    EXPECT_TRUE(copy->need<Kyotu>().flg);
    EXPECT_TRUE(copy->need<Kyotu>().flg2);
}

TEST_F(HeaderAndMenuTest, BalanceIsRedrawnEveryFrameInTheDisplayLanguage)
{
    game->save_data->point_free = 200;
    game->save_data->point_buy = 1000;
    game->save_data->gengo = 1;
    openMenu();
    // Opening the menu does not write the balance; the first frame does. It is the sum of both
    // kinds of points, 200 + 1000.
    EXPECT_EQ(harness.labelMarkup("PopUpLayer/Kyotu/Bg/Point"), "");
    harness.step();
    EXPECT_EQ(harness.labelMarkup("PopUpLayer/Kyotu/Bg/Point"), "You have 1200 points");
    // Language and points change under the open menu, and one frame is enough to show both.
    game->save_data->gengo = 0;
    game->save_data->point_free = 0;
    harness.step();
    EXPECT_EQ(harness.labelMarkup("PopUpLayer/Kyotu/Bg/Point"), "現在<size=32>1000</size>ポイント");
    // labelText gives the same line without the size tags that labelMarkup keeps.
    EXPECT_EQ(harness.labelText("PopUpLayer/Kyotu/Bg/Point"), "現在1000ポイント");
}

TEST_F(HeaderAndMenuTest, TapsDuringTheFadeInAreIgnored)
{
    showOnly(S::U2_2);
    openMenu();
    // The count is exact: after these ten frames and the two taps, one more frame ends the
    // fade-in. A change to its length or to the frames a tap takes needs a new number here.
    harness.step(10);
    harness.tap("PopUpLayer/Kyotu/Bg/Main");  // pressed and released within the 0.25 s
    harness.tap("PopUpLayer/Kyotu/Bg/Close");
    EXPECT_EQ(game->getNowSceneID(), S::U2_2);
    EXPECT_FALSE(menu->flg);
    harness.step();
    EXPECT_TRUE(menu->flg);
    harness.tap("PopUpLayer/Kyotu/Bg/Main");
    EXPECT_EQ(game->getNowSceneID(), S::U2_1);
}

TEST_F(HeaderAndMenuTest, EachDestinationLeavesTheCurrentScreenForItsOwn)
{
    struct Case {
        char const* button;
        SCENE_ID destination;
        int story_kbn;  // select_story_kbn afterwards
    };
    for (Case const& c : {Case{"Main", S::U2_1, 1}, Case{"Sub", S::U3_1, 2}, Case{"Shop", S::U4_1, 7},
             Case{"Room", S::U5_1, 7}}) {
        SCOPED_TRACE(c.button);
        showOnly(S::U2_2);
        // 7 is a value that no button writes, so Shop and Room can be seen to leave it alone while
        // Main sets 1 and Sub sets 2.
        game->select_story_kbn = 7;
        header().showTopMenu(true, true, true);
        // The round before left the header faded out; this brings it back to full alpha within a
        // frame or so, to have something to fade.
        header().fadeMenu(true, true, true, 1, 0.01f);
        header().fadeSubTitle(1, 0.01f);
        openMenu();
        journal.lines.clear();
        tapOpened(c.button);
        Kyotu& left = *menu;
        EXPECT_EQ(left.target_id, c.destination);
        EXPECT_FALSE(left.flg);
        // During the transition the two getters differ: nowSceneID still names the screen being
        // left, getNowSceneID already the destination.
        EXPECT_EQ(game->nowSceneID(), S::U2_2);
        EXPECT_EQ(game->getNowSceneID(), c.destination);
        EXPECT_EQ(game->select_story_kbn, c.story_kbn);
        // Halfway: the menu is gone and the header has faded out, but the destination is only
        // checked after another 0.25 s.
        seconds(0.25);
        EXPECT_EQ(harness.require("PopUpLayer").childCount(), 0u);
        EXPECT_EQ(alpha("TopMenu/SceneTitle/Text"), 0);
        EXPECT_EQ(alpha("TopMenu/SceneTitle/Back"), 0);
        EXPECT_EQ(alpha("TopMenu/SceneTitle/Info"), 0);
        EXPECT_EQ(alpha("TopMenu/SubTitle"), 0);
        seconds(0.25);
        EXPECT_TRUE(shown(c.destination));
        EXPECT_FALSE(shown(S::U2_2));
        // The one line shows that the destination was started once and that the screen left behind
        // was not asked to go back.
        EXPECT_THAT(journal.lines, ElementsAre(std::string(sceneIdName(c.destination)) + ".startScene"));
    }
}

TEST_F(HeaderAndMenuTest, TheDestinationAlreadyShownDoesNothing)
{
    for (auto [button, screen] : {std::pair{"Main", S::U2_1}, std::pair{"Sub", S::U3_1}, std::pair{"Shop", S::U4_1},
             std::pair{"Room", S::U5_1}}) {
        SCOPED_TRACE(button);
        showOnly(screen);
        game->select_story_kbn = 7;
        openMenu();
        tapOpened(button);
        // The tap changes nothing at all: the menu stays open and keeps taking taps, no target is
        // set, and no transition blocks the screen. Closing it afterwards proves that it still
        // answers.
        EXPECT_TRUE(menu->flg);
        EXPECT_EQ(menu->target_id, S::None);
        EXPECT_EQ(game->getNowSceneID(), screen);
        EXPECT_EQ(game->select_story_kbn, 7);
        EXPECT_FALSE(harness.isActive("NoTap"));
        harness.tap(menu->object().path() + "/Bg/Close");
        seconds(0.25);
        EXPECT_EQ(harness.require("PopUpLayer").childCount(), 0u);
    }
}

TEST_F(HeaderAndMenuTest, CloseFadesOutOnceAndTheSecondTapDoesNothing)
{
    openMenu();
    tapOpened("Close");
    EXPECT_FALSE(menu->flg);
    harness.step(5);
    // The menu is still visible but flg is already off, so Shop must not start a transition from
    // U1.
    harness.tap("PopUpLayer/Kyotu/Bg/Shop");
    EXPECT_EQ(game->getNowSceneID(), S::U1);
    // Stops one frame before the end of the fade-out: the copy is still there now and gone after
    // the next step. The tap in between must not have restarted or shortened the fade.
    harness.step(7);
    ASSERT_EQ(harness.require("PopUpLayer").childCount(), 1u);
    harness.step();
    EXPECT_EQ(harness.require("PopUpLayer").childCount(), 0u);
}

TEST_F(HeaderAndMenuTest, TheBookmarkButtonShowsOnlyWhenTheBookmarksCanOpen)
{
    panel(S::U1).need<U1>().siori_popup = nullptr;
    EXPECT_FALSE(openMenu().object().require("Bg/Siori").activeSelf()) << "no dead button";
    // Set by hand because no time has passed for the fade-in to set it, and a menu that is still
    // fading in ignores Close.
    menu->flg = true;
    menu->close();
    seconds(0.5);
    ObjectPtr popup = Object::create("SioriPopUp");
    popup->add<JournalSiori>(&journal);
    // The button's visibility is decided anew for each copy, so giving the home screen its pop-up
    // is enough for the next menu that opens.
    panel(S::U1).need<U1>().siori_popup = popup;
    EXPECT_TRUE(openMenu().object().require("Bg/Siori").activeSelf());
}

TEST_F(HeaderAndMenuTest, BookmarksAndSettingsOpenFromEitherPlace)
{
    struct Case {
        bool from_reading;
        char const* button;
        char const* call;
    };
    ObjectPtr popup = Object::create("SioriPopUp");
    popup->add<JournalSiori>(&journal);
    panel(S::U1).need<U1>().siori_popup = popup;
    // The home screen's pop-up serves both places; what differs is the flag handed to init and the
    // layer it is put under, PopUpLayer or NovelLayer.
    for (Case const& c : {Case{false, "Siori", "SioriPopUp.init U9 menu under PopUpLayer"},
             Case{true, "Siori", "SioriPopUp.init U9 reading under NovelLayer"}}) {
        SCOPED_TRACE(c.call);
        journal.lines.clear();
        openMenu(c.from_reading);
        tapOpened(c.button);
        EXPECT_THAT(journal.lines, ElementsAre(c.call));
        EXPECT_FALSE(menu->flg);
        seconds(0.25);
    }
    // The settings: the registered panel over the screens, the novel layer's own while reading.
    for (auto [from_reading, settings] : {std::pair{false, "U7"}, std::pair{true, "NovelLayer/U7"}}) {
        SCOPED_TRACE(settings);
        openMenu(from_reading);
        // Opening the settings also closes the menu, so the wait below covers its fade-out before
        // the panel's own Back is tapped.
        tapOpened("Setting");
        EXPECT_TRUE(harness.isActive(settings));
        EXPECT_FALSE(menu->flg);
        seconds(0.25);
        harness.tap(std::string(settings) + "/Body/SceneTitle/Back");
        seconds(0.25);
        EXPECT_FALSE(harness.require(settings).activeSelf());
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(HeaderAndMenuTest, LeavingAStoryWritesItsAutosaveClosesTheMenuAndThenEndsTheStory)
{
    // Reads menu at each call and not once here, since every round opens a new copy.
    JournalStory story(journal, [this] { return menu && menu->flg; });
    header().story = &story;
    struct Case {
        char const* button;
        int kbn_before;
        bool adv_auto;
        bool adv_auto_sub;
        std::vector<std::string> calls;
    };
    // The story being left picks the save: kbn_before 1 gives SaveAutoMain and 2 gives
    // SaveAutoSub, whatever the two flags say. The destination picks the argument of
    // ShowAutoSaveButton: adv_auto for Main, adv_auto_sub for Sub, 0 for the others. So Sub from
    // story kind 1 saves the main story and passes 1 because adv_auto_sub is on. Shop and Room
    // write no save.
    Case const cases[] = {
        {"Main", 1, true, false, {"SaveAutoMain (menu taking taps)", "ShowAutoSaveButton 1 (menu taking taps)", "endScenario"}},
        {"Main", 2, false, true, {"SaveAutoSub (menu taking taps)", "ShowAutoSaveButton 0 (menu taking taps)", "endScenario"}},
        {"Sub", 1, false, true, {"SaveAutoMain (menu taking taps)", "ShowAutoSaveButton 1 (menu taking taps)", "endScenario"}},
        {"Shop", 1, true, true, {"ShowAutoSaveButton 0 (menu taking taps)", "endScenario"}},
        {"Room", 2, true, true, {"ShowAutoSaveButton 0 (menu taking taps)", "endScenario"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.kbn_before));
        showOnly(S::U2_2);
        game->select_story_kbn = c.kbn_before;
        game->save_data->adv_auto = c.adv_auto;
        game->save_data->adv_auto_sub = c.adv_auto_sub;
        openMenu(true);
        // While reading, the copy hangs under save_window and not under PopUpLayer.
        EXPECT_EQ(menu->object().parent(), game->save_window.get());
        journal.lines.clear();
        tapOpened(c.button);
        std::vector<std::string> story_calls;
        // Keeps the story's lines only; those of the screens, such as "U2_1.startScene", have a
        // dot.
        for (auto const& line : journal.lines)
            if (line.find('.') == std::string::npos)
                story_calls.push_back(line);
        EXPECT_EQ(story_calls, c.calls);
        // Lets the transition finish, so that the next round does not start in the middle of it.
        seconds(0.5);
    }
    // Over the screens nothing of the story is touched.
    showOnly(S::U2_2);
    openMenu(false);
    journal.lines.clear();
    tapOpened("Shop");
    // The autosave button is still told to hide, but there is no save and no endScenario, although
    // a story side is set.
    EXPECT_THAT(journal.lines, ElementsAre("ShowAutoSaveButton 0 (menu taking taps)"));
    // story is a local, so the header must let go of it before the test returns.
    header().story = nullptr;
}

}
}
