// The side stories from the real first start: the pair choice and the list with its tabs, free
// stories, NEW marks and set buttons, the purchase dialog and reading.

#include "StoryGame.h"

#include "content/ItemReleaseData.h"
#include "content/Str.h"
#include "content/StringTable.h"
#include "content/Util.h"
#include "data/UtilPoint.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/ScrollView.h"
#include "room/UtilKisekae.h"
#include "story/TextStoryPage.h"
#include "story/U3_2_Story.h"
#include "story/U3_PopUpBuyTan.h"

#include <gmock/gmock.h>

#include <chrono>

namespace qm {
namespace {

using ::testing::Contains;
using S = SCENE_ID;

// Drives the side story screens as a player does, by tapping object paths and then reading labels,
// the scene ID and the record. A visit goes from home (U1) to the pair choice (U3_1) and on to the
// list (U3_2), where a story is an object named by its ID: its Yomu branch reads it, its Mi branch
// sells it. Purchases and questions open under PopUpLayer; reading goes to the novel player or, in
// text mode, to a LogStory page. The helpers only tap and wait, so the caller must already be on
// the screen they start from.
class SideStoryTest : public testing::StoryGame {
protected:
    // Ends in a slash so that story() can append an ID. The list object itself has to be named
    // without it, as the tabs test does.
    static constexpr char const* kContent = "U3_2/Body/List/Viewport/Content/";

    void openPairs() { tapAndSettle("U1/Pages/Viewport/Content/Menu/GoSub"); }
    void openList(int pair) { tapAndSettle("U3_1/Body/Pairs/Pair" + std::to_string(pair)); }
    void openTab(int tab) { tapAndSettle("U3_2/Body/Tabs/Tab" + std::to_string(tab)); }
    std::string story(std::string const& id) { return kContent + id; }
    // Asks whether the row exists in the tree at all, so it can prove that a story was never
    // listed.
    bool listed(std::string const& id) { return harness.engine().find(story(id)) != nullptr; }
    // Indexed by the number in the ID: kashi_sub_004 is owned(4). The place holds "1" for an owned
    // story and "0" for one not owned; at() throws for a number past the end.
    std::string const& owned(int n) { return game().save_data->kashi_sub.at(static_cast<size_t>(n)); }
    Color tabColour(int tab) { return harness.require("U3_2/Body/Tabs/Tab" + std::to_string(tab)).need<Image>().color; }
    // The list of pair 1 reached from home.
    void openKashi()
    {
        // openPairs() taps a button of the home screen, so U1 must be showing. Tests that come
        // back for a second visit go home first.
        openPairs();
        openList(1);
    }
    void setBalance(int points)
    {
        // Both parts of the balance are set, so that Util::getPoint gives exactly this number
        // whatever the first start has paid in. Nothing is saved here; only the record in memory
        // changes.
        game().save_data->point_free = points;
        game().save_data->point_buy = 0;
    }
    // From the read button until the side story's first line shows.
    void readFrom(std::string const& button)
    {
        harness.tap(button);
        waitForLine();
    }
    void waitForLine()
    {
        // Waits for a line and for the reading flag together, since a text alone could be left
        // from a story read before. It gives up after 180 frames.
        for (int i = 0; i < 180 && (player().currentText().empty() || !game().isNovelReading); ++i)
            frame();
        // A failed ASSERT returns from this helper only. The calling test runs on, with the
        // failure recorded and the wait below skipped.
        ASSERT_FALSE(player().currentText().empty()) << "no line of " << player().label() << " came";
        seconds(0.8);  // the loading overlay that covers the start
    }
    void leaveStory()
    {
        // Only taps and waits; whether the right screen came back is for the caller to check.
        harness.tap("NovelLayer/NovelPlayer/Game/Window/Buttons/Back");
        seconds(0.7);
    }
};

// Walks home, pair choice, list and back once in each language. A pass has to end on U1 because
// the next one starts with openPairs().
TEST_F(SideStoryTest, BothScreensSetUpTheHeaderInBothLanguagesAndLeadBackHome)
{
    struct Case {
        int gengo;
        char const* pair_name;
        bool english_name_shown;
        char const* first_title;
        char const* tab_text;
        char const* price;
    };
    for (Case const& c : {Case{0, "菓子探偵", true, "朝のマドレーヌ", "日常", "150ポイントで購入"},
             Case{1, "Confectionery Detectives", false, "Morning Madeleines", "Everyday", "Purchase at 150 Points"}}) {
        SCOPED_TRACE(c.gengo);
        // The language is set before the expected title is fetched, so title is the text of this
        // pass's language.
        setLanguage(c.gengo);
        std::string const title = StringTable::Instance().subStoryTitle.GetString();
        openPairs();
        ASSERT_EQ(game().getNowSceneID(), S::U3_1);
        EXPECT_EQ(game().select_story_kbn, 2);
        // The U3_1 pass ends by opening the list, so that the U3_2 pass finds its screen in place.
        // Swapping the two names would break the walk.
        for (char const* screen : {"U3_1", "U3_2"}) {
            SCOPED_TRACE(screen);
            EXPECT_TRUE(shown(screen));
            EXPECT_EQ(harness.labelText("TopMenu/SceneTitle/Text"), title);
            EXPECT_TRUE(shown("TopMenu/SceneTitle/Back"));
            EXPECT_TRUE(shown("TopMenu/SceneTitle/Info"));
            EXPECT_EQ(alpha("TopMenu/SceneTitle/Text"), 1);
            EXPECT_FALSE(shown("TopMenu/SubTitle"));
            // Made a std::string because comparing the two char pointers would compare addresses,
            // not text.
            if (std::string(screen) == "U3_1") {
                EXPECT_EQ(harness.labelText("U3_1/Body/Pairs/Pair1/Name"), c.pair_name);
                EXPECT_EQ(shown("U3_1/Body/Pairs/Pair1/EngName"), c.english_name_shown);
                // Beside the Japanese name the English one is an ornament in capitals.
                if (c.english_name_shown) {
                    EXPECT_EQ(harness.labelText("U3_1/Body/Pairs/Pair1/EngName"), "CONFECTIONERY DETECTIVES");
                }
                // The divider goes with the English name: both show in Japanese, neither in
                // English.
                EXPECT_EQ(shown("U3_1/Body/Pairs/Pair1/Line"), c.english_name_shown);
                openList(1);
            }
        }
        EXPECT_EQ(game().select_char_no, 1);
        EXPECT_EQ(harness.labelText("U3_2/Body/Title"), c.pair_name);
        EXPECT_EQ(harness.labelText("U3_2/Body/Tabs/Tab1/Text"), c.tab_text);
        // The Japanese title loses exactly the pair's tag, six code points; the English one is whole.
        EXPECT_EQ(harness.labelText(story("kashi_sub_001") + "/Title"), c.first_title);
        // The fourth story is used because the first two are free and show no price once this tab
        // has made them owned.
        EXPECT_EQ(harness.labelText(story("kashi_sub_004") + "/Mi/Buy/Text"), c.price);

        tapAndSettle("TopMenu/SceneTitle/Back");
        EXPECT_EQ(game().getNowSceneID(), S::U3_1);
        EXPECT_TRUE(shown("U3_1"));
        EXPECT_FALSE(shown("U3_2"));
        // The header's back button was tried from the list; the back key is tried here from the
        // pair choice, and brings the pass home.
        harness.key(Key::Escape);
        seconds(0.6);
        EXPECT_EQ(game().getNowSceneID(), S::U1);
        EXPECT_TRUE(shown("U1"));
        EXPECT_FALSE(shown("U3_1"));
    }
    // Escape on the list leads to the pair choice.
    openKashi();
    harness.key(Key::Escape);
    seconds(0.6);
    EXPECT_EQ(game().getNowSceneID(), S::U3_1);
    EXPECT_THAT(lines, Contains("Analytics: U_3_1:::SubStory_SelectedPair:::PAIR_KASHI"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Visits the tabs in order and checks after each one which rows exist, which free stories have
// become owned, and how tabs and buttons are drawn. Story 6 is the telling one: still "0" while
// tab 1 shows, "1" as soon as tab 2 has been shown.
TEST_F(SideStoryTest, TabsListTheirCategoryAndFreeStoriesBecomeOwnedOnlyWhenTheirTabIsShown)
{
    struct Case {
        int tab;
        std::vector<std::string> listed;
        // Cumulative: a story owned through an earlier tab must stay owned, so 1 and 2 are
        // repeated for tabs 2 and 3.
        std::vector<int> owned_after;  // free stories owned once the tab was shown
        std::vector<int> not_yet;      // free stories of later tabs, still not owned
    };
    Case const cases[] = {
        {1, {"kashi_sub_001", "kashi_sub_002", "kashi_sub_003", "kashi_sub_004", "kashi_sub_005"}, {1, 2}, {6}},
        {2, {"kashi_sub_006", "kashi_sub_007", "kashi_sub_008", "kashi_sub_009"}, {1, 2, 6}, {}},
        // The third story of this tab waits for its release condition.
        {3, {"kashi_sub_010", "kashi_sub_011"}, {1, 2, 6}, {}},
    };
    // Without this, a record that began with the free stories owned would pass the checks below.
    for (int n : {1, 2, 6})
        ASSERT_EQ(owned(n), "0");
    openKashi();
    // Used twice: as the background of the selected tab and as the text colour of the tabs not
    // selected.
    Color const selected{64 / 255.f, 37 / 255.f, 22 / 255.f, 1};
    Color const other{234 / 255.f, 228 / 255.f, 234 / 255.f, 1};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.tab);
        // Tab 1 is not tapped, which also proves that a first visit opens on it.
        if (c.tab != 1)
            openTab(c.tab);
        Object& content = harness.require("U3_2/Body/List/Viewport/Content");
        // Has to stop the test on a mismatch, since the loop below indexes the children by the
        // expected list.
        ASSERT_EQ(content.childCount(), c.listed.size());
        for (size_t i = 0; i < c.listed.size(); ++i)
            EXPECT_EQ(content.children()[i]->name(), c.listed[i]);
        EXPECT_FALSE(listed("kashi_sub_012"));
        for (int n : c.owned_after)
            EXPECT_EQ(owned(n), "1") << n;
        for (int n : c.not_yet)
            EXPECT_EQ(owned(n), "0") << n;
        for (int tab = 1; tab <= 3; ++tab) {
            EXPECT_EQ(tabColour(tab), tab == c.tab ? selected : other) << tab;
            Color const text = harness.require("U3_2/Body/Tabs/Tab" + std::to_string(tab) + "/Text").need<Label>().style().color;
            EXPECT_EQ(text, (tab == c.tab ? Color{1, 1, 1, 1} : selected)) << tab;
        }
        // Owned stories show their read button, the others their price.
        for (std::string const& id : c.listed) {
            // Nothing is bought in this test, so a listed story is owned exactly when it is free.
            // Yomu and Mi must then be opposites on each row.
            bool const free = id == "kashi_sub_001" || id == "kashi_sub_002" || id == "kashi_sub_006";
            EXPECT_EQ(shown(story(id) + "/Yomu"), free) << id;
            EXPECT_EQ(shown(story(id) + "/Mi"), !free) << id;
        }
    }
    // The tab is kept while the screen lives; back and in again shows the same category.
    tapAndSettle("TopMenu/SceneTitle/Back");
    // Back led to the pair choice, so the pair is opened directly. Tab 3 was the last one shown,
    // hence story 10 and the third tab's colour.
    openList(1);
    EXPECT_TRUE(listed("kashi_sub_010"));
    EXPECT_EQ(tabColour(3), selected);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SideStoryTest, ANewMarkLastsTenDaysAfterTheReleaseAndNeverOnAnOwnedStory)
{
    using namespace std::chrono;
    // Cut down to the whole day, so that the cases differ by calendar days and not by the hour at
    // which the test runs.
    local_days const today = floor<days>(game().localNow());
    // Builds a release entry dated at the start of the given local day.
    auto release = [](std::string id, local_days day) {
        ItemReleaseData entry;
        entry.type = -1;
        entry.owner_id = 1;
        entry.id = std::move(id);
        entry.date = local_seconds(day);
        return entry;
    };
    struct Case {
        char const* id;
        local_days day;
        bool marked;
    };
    // The first two cases stand on either side of the limit: if today is the 20th, a release on
    // the 10th is still marked and one on the 9th is not. The third shows that a date still to
    // come is marked too.
    Case const cases[] = {
        {"kashi_sub_004", today - days(10), true},
        {"kashi_sub_005", today - days(11), false},
        {"kashi_sub_003", today + days(2), true},
        {"kashi_sub_001", today - days(1), false},  // free, so owned
    };
    for (Case const& c : cases)
        game().releasedStoryList.push_back(release(c.id, c.day));
    // The entries are added before the list is opened, so that its rows are set up with them in
    // place.
    openKashi();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(shown(story(c.id) + "/NewMark"), c.marked);
        // The date is month and day without leading zeros: a release on 5 March reads "3/5 NEW!".
        if (c.marked) {
            year_month_day const ymd(c.day);
            EXPECT_EQ(harness.labelText(story(c.id) + "/NewMark/Text"),
                std::to_string(unsigned(ymd.month())) + "/" + std::to_string(unsigned(ymd.day())) + " NEW!");
        }
    }
    EXPECT_FALSE(shown(story("kashi_sub_002") + "/NewMark"));
}

// Checks the rule on its own first, through offersSet with altered rows, and then on the screen
// with an item that the record already holds.
TEST_F(SideStoryTest, ASetIsOfferedOnlyWithASetPriceAndAnItemNotYetOwned)
{
    Str const& str = *game().str_list;
    SaveData& record = *game().save_data;
    // Returns a copy, so the rows altered below leave the game's table as it is. The result is
    // dereferenced unchecked: the ID must exist.
    auto row = [&](std::string_view id) { return *Util::getIdToStrItem(str.Sub, id); };
    // PARA2 names the item of the set and PARA3 holds the set's price. Each altered row spoils one
    // of them and keeps the other, so each condition is tested alone.
    StrItem without_item = row("kashi_sub_003");
    without_item.PARA2 = "no-such-picture";
    StrItem without_price = row("kashi_sub_003");
    // A single space, not an empty text: a blank price has to count as none.
    without_price.PARA3 = " ";
    struct Case {
        char const* name;
        StrItem story;
        bool offered;
    };
    Case const cases[] = {
        {"a set of an item not owned", row("kashi_sub_003"), true},
        {"no set", row("kashi_sub_004"), false},
        {"a set price but no item found", without_item, false},
        {"an item but no set price", without_price, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(U3_2_Story::offersSet(c.story, str, record), c.offered);
    }
    auto const item = Util::getSerchSetItem(str, row("kashi_sub_003").PARA2);
    ASSERT_TRUE(item);
    // Gives the player the item but not the story. The same row that was offered as a set above
    // must now be refused.
    record.addShopItem(item->owner_id, Util::getItemKbnStr_2(item->item.PARA1), item->item.ID, false);
    EXPECT_FALSE(U3_2_Story::offersSet(row("kashi_sub_003"), str, record));

    // Opened only after the item was added, so the row is drawn for a player who owns it: the
    // story is still for sale, but without its set button.
    openKashi();
    EXPECT_TRUE(shown(story("kashi_sub_003") + "/Mi"));
    EXPECT_FALSE(shown(story("kashi_sub_003") + "/Mi/Set")) << "its item is owned";
}

TEST_F(SideStoryTest, TheSetButtonBuysTheItemWithItsStoryThroughTheShopsDialog)
{
    std::string const id = "kashi_sub_003";  // its set: 320 points
    openKashi();
    ASSERT_TRUE(shown(story(id) + "/Mi/Set"));
    // Exactly the price of the set, so the purchase has to leave 0.
    setBalance(320);
    harness.tap(story(id) + "/Mi/Set");
    seconds(0.4);
    ASSERT_TRUE(shown("PopUpLayer/U4_3_PopUpItem"));
    harness.tap("PopUpLayer/U4_3_PopUpItem/Bg/Buy");
    seconds(0.4);
    EXPECT_EQ(Util::getPoint(*game().save_data), 0);
    // Buying the item must also record its story, and the row behind the dialog must change from
    // Mi to Yomu without the list being opened again.
    EXPECT_TRUE(game().save_data->WasSubStoryPurchased(id));
    EXPECT_TRUE(shown(story(id) + "/Yomu")) << "the list shows the story as the player's";
    EXPECT_FALSE(shown(story(id) + "/Mi"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SideStoryTest, BuyingWithExactlyEnoughPointsOwnsTheStoryOnceAndOneShortSpendsNothing)
{
    struct Case {
        int balance;
        bool bought;
    };
    std::string const id = "kashi_sub_004";  // 150 points
    openKashi();
    harness.drag("U3_2/Body/List", {0, 400}, 3);  // it is the fourth
    seconds(1);
    // The short balance comes first, on the same row: that pass must leave the story unsold and
    // the popups closed, or the second could not buy it.
    for (Case const& c : {Case{149, false}, Case{150, true}}) {
        SCOPED_TRACE(c.balance);
        setBalance(c.balance);
        harness.tap(story(id) + "/Mi/Buy");
        frame();
        ASSERT_TRUE(shown("PopUpLayer/U3_PopUpBuyTan"));
        // Compares the raw markup, since the size tags around the number are part of what is
        // checked.
        EXPECT_EQ(harness.labelMarkup("PopUpLayer/U3_PopUpBuyTan/Bg/Name"), "<size=50>150</size>ポイントで購入しますか？");
        EXPECT_EQ(harness.labelMarkup("PopUpLayer/U3_PopUpBuyTan/Bg/Point"),
            "※現在、<size=40>" + std::to_string(c.balance) + "</size>ポイントお持ちです");
        // Taps during the fade-in are not taken.
        harness.tap("PopUpLayer/U3_PopUpBuyTan/Bg/Ok");
        frame();
        // An unchanged balance and no notice together show that the early tap was ignored, neither
        // buying nor refusing.
        EXPECT_EQ(Util::getPoint(*game().save_data), c.balance);
        EXPECT_FALSE(shown("PopUpLayer/U3_PopUpPointNo"));
        seconds(0.3);
        // Fetched before the tap so that ok() can be called a second time directly, with no frame
        // in between and no overlay to stop it.
        U3_PopUpBuyTan& dialog = harness.require("PopUpLayer/U3_PopUpBuyTan").need<U3_PopUpBuyTan>();
        harness.tap("PopUpLayer/U3_PopUpBuyTan/Bg/Ok");
        // The loading flash covers the dialog at once; a second ok within the frame buys nothing.
        if (c.bought)
            dialog.ok();
        frame();
        if (!c.bought) {
            // The refusal opens on top of the dialog, which stays, so the back key has two layers
            // to close one after the other.
            ASSERT_TRUE(shown("PopUpLayer/U3_PopUpPointNo"));
            EXPECT_TRUE(shown("PopUpLayer/U3_PopUpBuyTan"));
            EXPECT_EQ(Util::getPoint(*game().save_data), c.balance);
            EXPECT_EQ(owned(4), "0");
            seconds(0.3);
            // The back key closes the notice, then the dialog.
            harness.key(Key::Escape);
            seconds(0.3);
            EXPECT_FALSE(shown("PopUpLayer/U3_PopUpPointNo"));
            EXPECT_TRUE(shown("PopUpLayer/U3_PopUpBuyTan"));
            harness.key(Key::Escape);
            seconds(0.3);
            EXPECT_EQ(harness.require("PopUpLayer").childCount(), 0u);
            EXPECT_TRUE(shown(story(id) + "/Mi"));
            // The rest of the body checks a completed purchase and does not apply to the refused
            // one.
            continue;
        }
        seconds(0.6);
        EXPECT_EQ(Util::getPoint(*game().save_data), 0);
        EXPECT_EQ(owned(4), "1");
        EXPECT_TRUE(game().save_data->WasSubStoryPurchased(id));
        // The balance alone would not reveal a second ok, as 0 points could not pay again. A
        // single popup shows that it brought neither another notice nor a refusal.
        EXPECT_EQ(harness.require("PopUpLayer").childCount(), 1u);
        EXPECT_TRUE(shown("PopUpLayer/U5_3_PopUpBuy/Bg/NonSet")) << "the notice of a story bought alone";
        EXPECT_TRUE(shown(story(id) + "/Yomu"));
        EXPECT_FALSE(shown(story(id) + "/Mi"));
        EXPECT_FALSE(shown(story(id) + "/NewMark"));
    }
    EXPECT_THAT(lines, Contains("Analytics: U_3_2:::SubStory_BuyStory:::kashi_sub_004"));
    // The purchase is in the stored record: a fresh read of it owns the story.
    game().save_data->init();
    EXPECT_EQ(owned(4), "1");
    EXPECT_EQ(Util::getPoint(*game().save_data), 0);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Follows one side autosave through several readings. The steps build on each other: which story
// is resumed depends on which one was left last.
TEST_F(SideStoryTest, OwnedStoriesAreReadInTheNovelPlayerWithTheAutosaveQuestionOrAsTextInTextMode)
{
    openKashi();
    readFrom(story("kashi_sub_001") + "/Yomu");
    EXPECT_EQ(player().label(), "kashi_sub_001");
    EXPECT_EQ(game().select_story_no, 1);
    EXPECT_EQ(harness.labelText("NovelLayer/PlayLayer/Bar/Text"), "朝のマドレーヌ");
    EXPECT_THAT(lines, Contains("Analytics: U_3_2:::SubStory_ReadStory:::kashi_sub_001"));
    leaveStory();
    ASSERT_EQ(game().getNowSceneID(), S::U3_2);
    EXPECT_TRUE(shown("U3_2"));
    // The question asked by the next taps depends on this autosave, so the test stops here if
    // reading did not leave one.
    ASSERT_TRUE(game().save_data->adv_auto_sub);

    // With a side autosave the read button asks first, naming the story it would resume: from
    // the start reads the story tapped.
    harness.tap(story("kashi_sub_002") + "/Yomu");
    frame();
    ASSERT_TRUE(shown("PopUpLayer/AutoSaveQuestion"));
    EXPECT_EQ(harness.labelText("PopUpLayer/AutoSaveQuestion/Bg/Text"), "続きから読みますか？ 菓子探偵 朝のマドレーヌ");
    // The question alone starts nothing: the player still holds the story read before.
    EXPECT_EQ(player().label(), "kashi_sub_001");
    seconds(0.3);
    harness.tap("PopUpLayer/AutoSaveQuestion/Bg/FromStart");
    waitForLine();
    EXPECT_EQ(player().label(), "kashi_sub_002");
    // Leaving the second story moves the autosave on to it, which is what the next step resumes
    // although the first story is tapped.
    leaveStory();
    EXPECT_EQ(game().getNowSceneID(), S::U3_2);

    // Reading on resumes the side autosave: the story left last, whichever was tapped.
    harness.tap(story("kashi_sub_001") + "/Yomu");
    seconds(0.3);
    harness.tap("PopUpLayer/AutoSaveQuestion/Bg/Continue");
    waitForLine();
    EXPECT_EQ(player().label(), "kashi_sub_002");
    leaveStory();
    EXPECT_EQ(game().getNowSceneID(), S::U3_2);

    // Close stays on the list.
    harness.tap(story("kashi_sub_001") + "/Yomu");
    seconds(0.3);
    tapAndSettle("PopUpLayer/AutoSaveQuestion/Bg/Close");
    EXPECT_EQ(harness.require("PopUpLayer").childCount(), 0u);
    EXPECT_TRUE(shown("U3_2"));

    // Text mode asks nothing and reads the story as a page of text on the list's screen.
    game().save_data->scenario_type = 1;
    tapAndSettle(story("kashi_sub_001") + "/Yomu");
    EXPECT_TRUE(shown("U3_2/LogStory"));
    EXPECT_FALSE(shown("U3_2/Body/List"));
    EXPECT_EQ(harness.require("PopUpLayer").childCount(), 0u);
    // Still the story resumed earlier: the novel player was not started for the one now read as
    // text.
    EXPECT_EQ(player().label(), "kashi_sub_002");
    // The page plays the track its book names at the line read: tension at the story's end.
    EXPECT_EQ(audio().music(), "pair_kashi");
    // Position 0 is the bottom of the page, which makes the last line the one being read.
    harness.require("U3_2/LogStory").need<TextStoryPage>().scroll().setVerticalNormalizedPosition(0);
    frame();
    EXPECT_EQ(audio().music(), "tension");
    // Closes the page only, and the list under it returns.
    harness.key(Key::Escape);
    seconds(0.6);
    EXPECT_FALSE(shown("U3_2/LogStory"));
    EXPECT_TRUE(shown("U3_2/Body/List"));
    EXPECT_FALSE(game().isNovelReading);
    EXPECT_TRUE(errors.empty()) << errors.front();
}


// Follows the notice after a purchase down its two ways: a story bought alone offers reading only,
// a set also offers the room. Balances equal the prices, so a purchase goes through only if no
// more than the price is asked.
TEST_F(SideStoryTest, ThePurchaseNoticeReadsTheStoryBoughtOrLeadsToTheRoomForTheItemOfASet)
{
    constexpr char const* kDone = "PopUpLayer/U5_3_PopUpBuy";
    auto const part = [&](char const* path) { return std::string(kDone) + path; };
    // A story alone: no way to the room; the notice reads it.
    std::string const alone = "kashi_sub_004";  // 150 points
    openKashi();
    harness.drag("U3_2/Body/List", {0, 400}, 3);
    seconds(1);
    setBalance(150);
    tapAndSettle(story(alone) + "/Mi/Buy");
    harness.tap("PopUpLayer/U3_PopUpBuyTan/Bg/Ok");
    // One frame is enough for the notice to exist, though it cannot be tapped yet; the longer wait
    // comes after its texts are checked.
    frame();
    ASSERT_TRUE(shown(kDone));
    EXPECT_EQ(harness.labelText(part("/Bg/Title")), "購入しました！");
    EXPECT_TRUE(shown(part("/Bg/NonSet")));
    EXPECT_FALSE(shown(part("/Bg/Set")));
    seconds(0.6);  // the loading flash over it, its fade-in
    readFrom(part("/Bg/Story"));
    EXPECT_EQ(player().label(), alone);
    // Looks for the object itself: the notice must be gone, not just hidden behind the story.
    EXPECT_FALSE(harness.engine().find(kDone));
    leaveStory();

    // A set: the way to the room is named after the kind of its item and leads to the room's
    // choice of character.
    struct Case {
        char const* id;
        int tab;
        int price;
        char const* way;
    };
    // One set for each kind of item: the first names its button for changing clothes, the second,
    // listed under tab 2, for redecorating.
    for (Case const& c : {Case{"kashi_sub_003", 1, 320, "着替えをする"}, Case{"kashi_sub_007", 2, 350, "模様替えをする"}}) {
        SCOPED_TRACE(c.id);
        openTab(c.tab);
        ASSERT_TRUE(shown(story(c.id) + "/Mi/Set"));
        setBalance(c.price);
        tapAndSettle(story(c.id) + "/Mi/Set");
        harness.tap("PopUpLayer/U4_3_PopUpItem/Bg/Buy");
        seconds(0.6);
        ASSERT_TRUE(shown(kDone));
        EXPECT_FALSE(shown("PopUpLayer/U4_3_PopUpBuy")) << "the shop's own notice is not shown as well";
        EXPECT_TRUE(shown(part("/Bg/Set")));
        EXPECT_FALSE(shown(part("/Bg/NonSet")));
        EXPECT_EQ(harness.labelText(part("/Bg/Set/Room/Text")), c.way);
        harness.tap(part("/Bg/Set/Room"));
        seconds(1);
        EXPECT_EQ(game().getNowSceneID(), S::U5_1);
        EXPECT_TRUE(shown("U5_1"));
        EXPECT_FALSE(shown("U3_2"));
        EXPECT_FALSE(harness.engine().find(kDone));
        // Returns from the room to home, where openKashi() must start so that the next pass finds
        // the list again.
        harness.key(Key::Escape);
        seconds(0.8);
        openKashi();
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}


TEST_F(SideStoryTest, AStoryTheRecordHasNoPlaceForIsNotSoldAndCostsNothing)
{
    // Content newer than the record: a story numbered past the record's hundred places.
    StrItem row;
    // The places are numbered from 0 to 99, so 100 is the first number without one.
    row.ID = "kashi_sub_100";
    row.JP = "【菓子探偵】百番目の謎";
    row.ENG = "The Hundredth Puzzle";
    // The category of the first tab, so the row is listed as soon as the list opens.
    row.PARA1 = "日常";
    row.PARA5 = "100";
    // The game hands out its table as const, so the cast is needed to add a row. It has to be
    // added before the list is opened.
    const_cast<Str*>(game().str_list)->Sub.push_back(row);
    openKashi();
    // A longer drag than for the fourth story, as the new row comes after the tab's five others.
    harness.drag("U3_2/Body/List", {0, 1600}, 6);
    seconds(1);
    setBalance(100);
    tapAndSettle(story(row.ID) + "/Mi/Buy");
    harness.tap("PopUpLayer/U3_PopUpBuyTan/Bg/Ok");
    seconds(0.6);
    EXPECT_EQ(Util::getPoint(*game().save_data), 100);
    EXPECT_FALSE(harness.engine().find("PopUpLayer/U5_3_PopUpBuy"));
    EXPECT_TRUE(shown("PopUpLayer/U3_PopUpBuyTan")) << "the dialog stays, nothing bought";
    // The same popup that reports too few points carries this other text, so its text has to be
    // checked and not just its presence.
    EXPECT_EQ(harness.labelText("PopUpLayer/U3_PopUpPointNo/Bg/Text"), "購入を記録できませんでした。ポイントは使われていません。");
    // This test expects an error to be logged. It must stop if there is none, because back() on an
    // empty list is undefined.
    ASSERT_FALSE(errors.empty());
    EXPECT_THAT(errors.back(), ::testing::HasSubstr("kashi_sub_100 could not be recorded; nothing was spent"));
}

TEST_F(SideStoryTest, TheSidePairsAutosaveButtonReadsOnFromTheSideAutosave)
{
    openKashi();
    readFrom(story("kashi_sub_001") + "/Yomu");
    // Moves on from the opening line, so that resuming at the saved place can be told from
    // starting over.
    for (int i = 0; i < 2; ++i) {
        harness.tap(kAdvance);
        frame(40);
    }
    // A copy, since the player's text changes before it is compared again.
    std::string const line = player().currentText();
    leaveStory();
    // The autosave button is looked for on the pair choice, so the list has to be left first.
    tapAndSettle("TopMenu/SceneTitle/Back");
    ASSERT_TRUE(shown("U3_1"));
    ASSERT_TRUE(shown("AutoSaveButton"));
    tapAndSettle("AutoSaveButton");
    ASSERT_TRUE(shown("PopUpLayer/U9_LoadPopUp"));
    EXPECT_EQ(harness.labelText("PopUpLayer/U9_LoadPopUp/Bg/Text"), "オートセーブがあります。\n続きから読みますか？");
    harness.tap("PopUpLayer/U9_LoadPopUp/Bg/Yes");
    waitForLine();
    EXPECT_EQ(player().label(), "kashi_sub_001");
    // The same story alone would not prove a resume; the same line does.
    EXPECT_EQ(player().currentText(), line);
    EXPECT_FALSE(shown("U3_1"));
    EXPECT_FALSE(shown("AutoSaveButton"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}
}
