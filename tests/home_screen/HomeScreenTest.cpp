/*
 * Drives the home screen through the headless harness and checks what it shows, stores and opens.
 * The fixture writes a chosen balloon flag or pair into the preferences before the game starts,
 * and gives the header a recording story once it is running. A test then sends input or calls the
 * screen directly, lets frames or seconds pass, and reads the outcome from the object tree, the
 * save data, the preferences or the collected log lines. Flicks are read in the frame after the
 * release, so a step has to come between a swipe and its check.
 */
#include "../menus/MenuFixture.h"

#include "core/Kyotu.h"
#include "data/SaveData.h"
#include "home/U1.h"
#include "home/U1_NewsItem.h"
#include "content/UpdateText.h"
#include "platform/engine/ScrollView.h"

#include <gmock/gmock.h>

#include <optional>

namespace qm {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using S = SCENE_ID;

// Notes the calls that reach the story, with a flag written as 1 or 0 after the name. The two
// methods with empty bodies leave no entry, so a test cannot tell from the list whether they were
// called.
class RecordingStory : public StorySide {
public:
    std::vector<std::string> calls;
    // Returned by saveLoadViewActive(), so a test can have the novel's save view open without
    // building one.
    bool save_load_open = false;

    void SaveAutoMain() override { calls.push_back("SaveAutoMain"); }
    void SaveAutoSub() override { calls.push_back("SaveAutoSub"); }
    void endScenario() override { calls.push_back("endScenario"); }
    void ShowAutoSaveButton(bool visible) override { calls.push_back(visible ? "ShowAutoSaveButton 1" : "ShowAutoSaveButton 0"); }
    bool saveLoadViewActive() const override { return save_load_open; }
    void DeleteAllSaves() override { calls.push_back("DeleteAllSaves"); }
    void setSinarioName(std::string const&) override {}
    void StartStoryAsync(std::string const&) override {}
};

// The members set in beforeStart() matter only until the game starts; changing them inside a test
// body has no effect on that test.
class HomeScreenTest : public testing::MenuFixture {
protected:
    // Empty means that the key is not written at all, which is a different start from one with a
    // stored "0".
    std::optional<std::string> stored_fukidashi;
    std::optional<int> stored_pair;
    RecordingStory story;

    void beforeStart() override
    {
        if (stored_fukidashi)
            preferences.set("fukidashi", *stored_fukidashi);
        if (stored_pair)
            preferences.set("select_pair", std::to_string(*stored_pair));
    }
    void registerScreens(BehaviourRegistry& registry) override { registerHomeScreen(registry, environment); }
    void SetUp() override
    {
        // The header is reached only after the base set-up has run. Calls made during start-up
        // therefore never show in story.calls.
        MenuFixture::SetUp();
        header().story = &story;
    }

    U1& home() { return panel(S::U1).need<U1>(); }
    Object& picture(int number) { return harness.require("U1/Pair" + std::to_string(number)); }
    float pictureX(int number) { return picture(number).localPosition().x; }
    // A swipe above the pages at the bottom, and the frame the home screen reads it in.
    void swipe(float dx)
    {
        // With dx = -120 the pointer goes down at x = 375, moves to 315 and is released at 255.
        // Each event gets a frame of its own, so press, drag and release are seen one after
        // another.
        Vec2 const from{375, 800};
        harness.pointer(PointerEvent::Kind::Down, from);
        harness.step();
        harness.pointer(PointerEvent::Kind::Move, from + Vec2{dx / 2, 0});
        harness.step();
        harness.pointer(PointerEvent::Kind::Up, from + Vec2{dx, 0});
        harness.step();
    }
    // Dates count from 1 and texts from 0: the first item is dated 2026/12/01 and reads "News 0"
    // in English. The day is a fixed 0 and one digit, so count must stay below 10.
    std::vector<NewsData> news(int count)
    {
        std::vector<NewsData> list;
        for (int i = 0; i < count; ++i)
            list.emplace_back("2026/12/0" + std::to_string(i + 1),
                LocalizeString("お知らせ" + std::to_string(i), "News " + std::to_string(i)), LocalizeString("本文", "Body"),
                "");
        return list;
    }
    std::string slot(int index) { return "U1/Pages/Viewport/Content/NewsPage/Card/News/Items/Item" + std::to_string(index); }
};

TEST_F(HomeScreenTest, StartUpPreparesTheHomeScreenUnderTheTitle)
{
    EXPECT_TRUE(shown(S::U1));
    // No pair was stored for this test, so the screen starts with the first one.
    EXPECT_TRUE(picture(1).activeSelf());
    EXPECT_EQ(picture(1).localPosition(), (Vec2{U1::kShownX, U1::kShownY}));
    EXPECT_FALSE(picture(2).activeSelf());
    // The seed's news arrived while the title was shown.
    EXPECT_TRUE(harness.require("U1/Pages/Viewport/Content/NewsPage/Card/News").activeSelf());
    EXPECT_FALSE(harness.require("U1/ResetButton").activeSelf());
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(HomeScreenTest, TheBalloonBouncesEveryTwoAndAHalfSecondsOnTheFirstStart)
{
    ASSERT_NE(harness.engine().find("U1/Fukidashi"), nullptr);
    EXPECT_EQ(home().fukidashi_obj.get(), harness.engine().find("U1/Fukidashi"));
    // The flag is used up by the start itself: it already reads 0 while the balloon is still on
    // screen, so the next start will not show it.
    EXPECT_EQ(preferences.get("fukidashi"), "0");
    EXPECT_FALSE(game->save_data->fukidashi);

    Object& balloon = harness.require("U1/Fukidashi");
    // One 0.4 s hop of 32 units every 2.4 s from the first start, the 2 s rest counted in real
    // time. From the first frame of a hop:
    ASSERT_TRUE(testing::stepUntil(harness, [&] { return balloon.localPosition().y == 0; }, 200));
    ASSERT_TRUE(testing::stepUntil(harness, [&] { return balloon.localPosition().y > 0; }, 200));
    harness.advance(0.2);
    // Half of the 0.4 s hop is its top. The tolerance is there because a frame need not fall
    // exactly on it.
    EXPECT_NEAR(balloon.localPosition().y, 32, 2);
    harness.advance(0.3);
    EXPECT_EQ(balloon.localPosition(), (Vec2{0, 0}));
    // Half speed covers most of the rest. The clock stands at 0.5 s here, at 2.3 s after the slow
    // stretch and at 2.6 s at the end, 0.2 s into the hop that began at 2.4 s. A rest that
    // followed the time scale would have counted only 0.9 s of those 1.8 s, and the balloon would
    // still be lying still.
    harness.engine().time().setTimeScale(0.5);
    harness.advance(1.8);
    EXPECT_EQ(balloon.localPosition(), (Vec2{0, 0}));
    harness.engine().time().setTimeScale(1);
    harness.advance(0.3);
    EXPECT_GT(balloon.localPosition().y, 20);
}

struct BalloonCase {
    char const* stored;  // null: no key
    bool shown;
};

// Hands the parameter to the fixture before the base method writes the preferences; the other way
// round the stored value would come too late.
class BalloonStartTest : public HomeScreenTest, public ::testing::WithParamInterface<BalloonCase> {
    void beforeStart() override
    {
        // A null must not reach the string, which cannot be built from one. Skipping it leaves the
        // optional empty and so the key unwritten.
        if (GetParam().stored)
            stored_fukidashi = GetParam().stored;
        HomeScreenTest::beforeStart();
    }
};

TEST_P(BalloonStartTest, OnlyAStartWithTheFlagStillSetShowsTheBalloon)
{
    EXPECT_EQ(harness.engine().find("U1/Fukidashi") != nullptr, GetParam().shown);
    // Holds for all four cases: even a stored "2" ends as "0".
    EXPECT_EQ(preferences.get("fukidashi"), "0");
}

// A missing key counts as set. The "2" shows that the flag is not simply any number other than
// zero.
INSTANTIATE_TEST_SUITE_P(Stored, BalloonStartTest,
    ::testing::Values(BalloonCase{nullptr, true}, BalloonCase{"1", true}, BalloonCase{"0", false}, BalloonCase{"2", false}));

TEST_F(HomeScreenTest, ALeftFlickFromTheLastPairSlidesTheFirstInFromTheRight)
{
    game->save_data->setSelectPair(4);
    // Brings the pictures in line with the record, which was changed behind the screen's back.
    home().SetPair();
    swipe(-120);
    harness.step();  // the home screen reads the word in the frame after the release
    // The record and the preference change as soon as the flick is read, while the slide has
    // hardly begun.
    EXPECT_EQ(game->save_data->select_pair, 1);
    EXPECT_EQ(preferences.get("select_pair"), "1");
    // False for as long as a slide runs and true again at its end; a flick that comes in between
    // is dropped.
    EXPECT_FALSE(home().flg);
    EXPECT_TRUE(picture(1).activeSelf());
    EXPECT_NEAR(pictureX(1), U1::kRightX, 1);

    // Halfway, linear: a second flick changes nothing.
    harness.step(8);
    EXPECT_NEAR(pictureX(1), (U1::kRightX + U1::kShownX) / 2, 60);
    EXPECT_NEAR(pictureX(4), (U1::kShownX + U1::kLeftX) / 2, 60);
    swipe(-120);
    harness.step();
    // Had the second flick counted, the record would now say 2.
    EXPECT_EQ(game->save_data->select_pair, 1);

    // The name is still the old pair's: it changes when the slide ends, later than the record.
    EXPECT_EQ(harness.labelText("U1/PairName/Text"), "仕立て屋探偵");
    harness.advance(0.3);
    EXPECT_TRUE(home().flg);
    EXPECT_EQ(home().pair, 1);
    EXPECT_EQ(harness.labelText("U1/PairName/Text"), "菓子探偵");
    // Compared exactly, unlike the positions on the way: at the end the pictures stand on their
    // marks, whatever the frame times were.
    EXPECT_EQ(pictureX(1), U1::kShownX);
    EXPECT_FALSE(picture(4).activeSelf());
    EXPECT_EQ(pictureX(4), U1::kLeftX);
}

TEST_F(HomeScreenTest, ARightFlickFromTheFirstPairSlidesTheLastInFromTheLeft)
{
    game->save_data->gengo = 1;
    // The language was set directly in the record, so the labels have to be told to redraw.
    broadcastUpdateText(panel(S::U1));
    EXPECT_EQ(harness.labelText("U1/PairName/Text"), "Confectionery Detectives");
    swipe(120);
    harness.step();
    // Going back from 1 wraps round to 4, as going on from 4 wraps to 1 in the test above.
    EXPECT_EQ(game->save_data->select_pair, 4);
    EXPECT_NEAR(pictureX(4), U1::kLeftX, 1);
    harness.advance(0.3);
    EXPECT_EQ(pictureX(4), U1::kShownX);
    // The outgoing picture leaves on the side opposite to the one where the new picture came in.
    EXPECT_EQ(pictureX(1), U1::kRightX);
    EXPECT_FALSE(picture(1).activeSelf());
    EXPECT_EQ(home().pair, 4);
}

TEST_F(HomeScreenTest, FlicksUnderADialogOrOnThePagesAreIgnored)
{
    // Each close has to undo its open completely, because the cases run one after another on the
    // same screen.
    struct Case {
        char const* name;
        std::function<void()> open;
        std::function<void()> close;
    };
    Case const cases[] = {
        {"common menu", [&] { header().showKyotu(); }, [&] { destroy(*harness.require("PopUpLayer").child(size_t{0})); }},
        {"settings", [&] { panel(S::U7).setActive(true); }, [&] { panel(S::U7).setActive(false); }},
        {"save list", [&] { panel(S::U9).setActive(true); }, [&] { panel(S::U9).setActive(false); }},
        {"novel save view", [&] { story.save_load_open = true; }, [&] { story.save_load_open = false; }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        swipe(-120);
        harness.step();
        EXPECT_EQ(game->save_data->select_pair, 1);
        // Shows that no slide was started either, not just that the record stayed as it was.
        EXPECT_TRUE(home().flg);
        c.close();
        harness.step();
    }
    // The pages at the bottom take their own swipes.
    harness.pointer(PointerEvent::Kind::Down, {600, 200});
    harness.step();
    harness.pointer(PointerEvent::Kind::Up, {400, 200});
    harness.step(2);
    EXPECT_EQ(game->save_data->select_pair, 1);
}

TEST_F(HomeScreenTest, OnlyAPressAboveThePagesCanChangeThePair)
{
    struct Press {
        Vec2 from;
        Vec2 to;
    };
    // The pair expected after all the presses of a case, each case starting from pair 1.
    struct Case {
        char const* name;
        std::vector<Press> presses;
        int pair;
    };
    // The first two cases would fail if the start of an earlier press above the pages were matched
    // with the release of a later press on them. The third goes from x = 700 to 580 above the
    // pages, the same 120 to the left as elsewhere, and must still work after a press that did not
    // count.
    Case const cases[] = {
        {"a tap, then a press on the pages released above them", {{{375, 800}, {375, 800}}, {{700, 200}, {100, 790}}}, 1},
        {"a swipe released on the pages, then a press on the pages released above them",
            {{{700, 800}, {100, 200}}, {{700, 200}, {100, 790}}}, 1},
        {"a swipe above after a press on the pages", {{{700, 200}, {100, 790}}, {{700, 800}, {580, 800}}}, 2},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        for (Press const& press : c.presses) {
            harness.pointer(PointerEvent::Kind::Down, press.from);
            harness.step();
            harness.pointer(PointerEvent::Kind::Move, (press.from + press.to) * 0.5f);
            harness.step();
            harness.pointer(PointerEvent::Kind::Up, press.to);
            // One frame for the release and one for the home screen to read it.
            harness.step(2);
        }
        EXPECT_EQ(game->save_data->select_pair, c.pair);
        // Lets a slide that the case started run out before the pair is set back to 1.
        harness.advance(0.5);
        game->save_data->setSelectPair(1);
        home().SetPair();
        harness.step();
    }
}

TEST_F(HomeScreenTest, NewsFillsAsManySlotsAsThereAreItemsUpToFive)
{
    // The seed's six news items filled the block at start; each case starts a new wait, as a
    // second first start does.
    ASSERT_TRUE(testing::stepUntilAnswered(harness, [&] { return game->news_received; }));
    harness.step();
    game->newsList.clear();
    home().firstStart();
    struct Case {
        int items;
        int shown;
    };
    // The order matters, since slots without an item are removed for good. Seven items keep all
    // five slots and two items then keep only the first two; the other way round, the case of
    // seven would find three slots gone.
    for (Case const& c : {Case{7, 5}, Case{2, 2}}) {
        SCOPED_TRACE(c.items);
        game->newsList = news(c.items);
        harness.step(2);
        EXPECT_TRUE(harness.isActive("U1/Pages/Viewport/Content/NewsPage/Card/News"));
        for (int i = 0; i < U1::kNewsSlots; ++i) {
            // Uses find() because a missing slot is the expected outcome for the higher numbers.
            Object* item = harness.engine().find(slot(i));
            if (i < c.shown) {
                ASSERT_NE(item, nullptr) << i;
                EXPECT_EQ(harness.labelText(slot(i) + "/Date"), "2026/12/0" + std::to_string(i + 1));
                EXPECT_EQ(harness.labelText(slot(i) + "/Text"), "お知らせ" + std::to_string(i));
            } else {
                EXPECT_EQ(item, nullptr) << i;  // removed for good
            }
        }
        EXPECT_THAT(lines, Contains("Set news info"));
        // The next test case starts a new wait, as a second first start does.
        game->newsList.clear();
        home().firstStart();
    }
    // A later fill only refills the slots still there.
    game->newsList = news(4);
    harness.step(2);
    EXPECT_NE(harness.engine().find(slot(1)), nullptr);
    EXPECT_EQ(harness.engine().find(slot(2)), nullptr);
}

TEST_F(HomeScreenTest, EmptyNewsHidesTheBlock)
{
    // Fills the block first, so that hiding it is the work of the empty list.
    home().setNewsInfo(news(1));
    home().setNewsInfo({});
    EXPECT_FALSE(harness.require("U1/Pages/Viewport/Content/NewsPage/Card/News").activeSelf());
}

TEST_F(HomeScreenTest, EachButtonRemovesTheBalloonAndLeavesForItsScreen)
{
    // A null analytics entry means that the log is not checked for that button, not that nothing
    // may be logged.
    struct Case {
        char const* button;
        SCENE_ID destination;
        int story_kbn;
        char const* analytics;
    };
    Case const cases[] = {
        {"GoMain", S::U2_1, 1, "U_1:::MainStory:::Click"},
        {"GoSub", S::U3_1, 2, "U_1:::SubStory:::Click"},
        {"GoShop", S::U4_1, 0, nullptr},
        {"GoRoom", S::U5_1, 0, nullptr},
        {"GoNews", S::U6, 0, nullptr},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.button);
        // The tap of the previous case has left the home screen, so it is brought back first.
        showOnly(S::U1);
        game->select_story_kbn = 0;
        // The previous tap removed the balloon. Without a new one the check after the tap would
        // pass for every later button without testing anything.
        if (!harness.engine().find("U1/Fukidashi")) {
            home().fukidashi_obj = instantiate(*home().fukidashi, panel(S::U1));
            home().setJump();
        }
        lines.clear();
        harness.tap(std::string("U1/Pages/Viewport/Content/Menu/") + c.button);
        EXPECT_FALSE(home().fukidashi_obj.alive());
        // The scene number changes with the tap itself, while the panels change places only during
        // the fade checked below.
        EXPECT_EQ(game->getNowSceneID(), c.destination);
        EXPECT_EQ(game->select_story_kbn, c.story_kbn);
        if (c.analytics) {
            EXPECT_THAT(lines, Contains(HasSubstr(c.analytics)));
        }
        // The two waits add up to 0.55 s: the title has faded out after the first, and the screens
        // have changed places by the end of the second.
        harness.advance(0.25);
        // Faded out; a screen of its own has just begun to fade it in again.
        EXPECT_NEAR(alpha("TopMenu/SceneTitle/Title"), 0, 0.01);
        harness.advance(0.3);
        EXPECT_TRUE(shown(c.destination));
        EXPECT_FALSE(shown(S::U1));
    }
}

// On the second page the main-story button is gone, and with it the first start's balloon.
TEST_F(HomeScreenTest, TheWheelTurnsThePagesAndTheBalloonStaysWithItsButton)
{
    auto& pages = harness.require("U1/Pages").need<PageScrollView>();
    Object& balloon = harness.require("U1/Fukidashi");
    // Lays the tree out first, since the point to turn the wheel over is worked out from the place
    // of the pages.
    harness.engine().layout();
    Vec2 const over = harness.engine().pointer().tapPoint(harness.require("U1/Pages"));
    struct Turn {
        Vec2 notches;
        size_t page;
    };
    // Down or to the right: onwards; a touchpad's half notches add up; past the last page nothing.
    Turn const turns[] = {{{0, -1}, 1}, {{0, -1}, 1}, {{0, 1}, 0}, {{0.5f, 0}, 0}, {{0.5f, 0}, 1}};
    // The expected pages run 1, 1, 0, 0, 1. The second notch finds no further page, and the first
    // half notch turns nothing but is still remembered half a second later, when the other half
    // completes it.
    for (Turn const& turn : turns) {
        harness.send(WheelEvent{over, turn.notches});
        harness.advance(0.5);
        EXPECT_EQ(pages.currentPage(), turn.page);
        EXPECT_EQ(balloon.activeSelf(), turn.page == 0);
    }
}

TEST_F(HomeScreenTest, EnteringRedrawsFromTheRecordAndTurnsBackToTheFirstPage)
{
    // Leaves the first page, so that the return to it can be seen.
    harness.require("U1/Pages").need<PageScrollView>().setPage(1);
    game->save_data->select_pair = 3;
    game->save_data->adv_auto_sub = true;
    // The checks follow without a frame in between, so the whole redraw has to happen inside this
    // call.
    home().startScene();
    EXPECT_EQ(harness.require("U1/Pages").need<PageScrollView>().currentPage(), 0u);
    EXPECT_TRUE(picture(3).activeSelf());
    EXPECT_FALSE(picture(1).activeSelf());
    EXPECT_EQ(home().pair, 3);
    // Only the sub story's autosave was set in the record, so only its mark may show.
    EXPECT_FALSE(home().mainAutoSaveMark->activeSelf());
    EXPECT_TRUE(home().subAutoSaveMark->activeSelf());
    EXPECT_TRUE(harness.isActive("TopMenu"));
    EXPECT_TRUE(harness.require("TopMenu/SceneTitle/Title").activeSelf());
    EXPECT_FALSE(harness.require("TopMenu/SceneTitle/Text").activeSelf());
    EXPECT_FALSE(harness.require("TopMenu/SceneTitle/Back").activeSelf());
    EXPECT_FALSE(harness.require("TopMenu/SceneTitle/Info").activeSelf());
    EXPECT_FALSE(harness.require("TopMenu/SubTitle").activeSelf());
    EXPECT_THAT(story.calls, Contains("ShowAutoSaveButton 0"));
}

TEST_F(HomeScreenTest, TheResetButtonIsThereOnlyInDebugBuildsAndClearsEverything)
{
    EXPECT_FALSE(harness.require("U1/ResetButton").activeSelf());
    game->isDebug = true;
    home().firstStart();  // as at start-up, when the panel is already shown
    EXPECT_TRUE(harness.require("U1/ResetButton").activeSelf());
    game->isDebug = false;
    // Switching the panel off and on makes it look at the debug flag again; changing the flag
    // alone is not relied on to move the button.
    panel(S::U1).setActive(false);
    panel(S::U1).setActive(true);
    EXPECT_FALSE(harness.require("U1/ResetButton").activeSelf());
    game->isDebug = true;
    panel(S::U1).setActive(false);
    panel(S::U1).setActive(true);
    ASSERT_TRUE(harness.require("U1/ResetButton").activeSelf());

    // Leaves traces in the save record, the protected store and the preferences. The key "unknown"
    // is not one of the game's own, so clearing only known keys would leave it behind.
    game->save_data->point_free = 500;
    game->save_data->saveAll();
    secrets.set("pass", "secret");
    preferences.set("unknown", "x");
    harness.tap("U1/ResetButton");
    EXPECT_THAT(lines, Contains("DeleteAll"));
    EXPECT_FALSE(preferences.has("unknown"));
    // A first start again, whose home screen gives the day's bonus again.
    EXPECT_EQ(preferences.get("point_free"), std::to_string(game->rewards().daily));
    // Back to "1", where a finished start-up leaves "0".
    EXPECT_EQ(preferences.get("fukidashi"), "1");
    // Exactly the day's bonus: the 500 points from before must not be added to it.
    EXPECT_EQ(game->save_data->point_free, game->rewards().daily);
    EXPECT_FALSE(secrets.get("pass").has_value());
    EXPECT_THAT(story.calls, Contains("DeleteAllSaves"));
}

TEST_F(HomeScreenTest, TheMenusBookmarkEntryOpensTheChooserAndNeedsItsTemplate)
{
    home().openSiori(false);
    EXPECT_TRUE(harness.isActive("PopUpLayer/U9_SioriPopUp"));
    EXPECT_TRUE(errors.empty()) << errors.front();

    // Takes the template away after one successful opening. The second call has to report an
    // error, and the count below stays at the one pop-up opened before.
    home().siori_popup = nullptr;
    home().openSiori(false);
    EXPECT_THAT(errors, Contains(HasSubstr("no template")));
    EXPECT_EQ(harness.require("PopUpLayer").childCount(), 1u);
}

}
}
