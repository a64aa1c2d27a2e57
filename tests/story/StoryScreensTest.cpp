// The pair screen, the volume list and the volume screen from the real first start: what each
// shows, how the header is set up, the way back from each, pair slides and announced volumes.

#include "StoryGame.h"

#include "platform/engine/Button.h"
#include "platform/engine/ScrollView.h"
#include "story/U2_1.h"
#include "story/U2_2_story.h"

#include <gmock/gmock.h>

#include <optional>

namespace qm {
namespace {

using ::testing::Contains;
using S = SCENE_ID;

class StoryScreensTest : public testing::StoryGame {
protected:
    // Reads the screen's behaviour from its scene object, so the tests can check `pair` (the one
    // shown) and `flg` (true while a slide runs).
    U2_1& pairs() { return game().GetScene(S::U2_1).object().need<U2_1>(); }
    // The shown pair rests at x 0; a pair that has slid out rests at 750 or -750.
    float pairX(int pair) { return harness.require("U2_1/Body/Pairs/Pair" + std::to_string(pair)).localPosition().x; }
    std::string volume(int v) { return "U2_2/Body/List/Viewport/Content/" + std::to_string(v); }
    // A negative dx is a flick to the left, which brings in the next pair; a positive one brings
    // in the pair before.
    void swipe(float dx) { harness.drag("U2_1/Body/Pairs", {dx, 0}, 3); }
};

// Each language walks the whole way in and back out to the home screen, because openPair() for the
// next language taps a button of that screen.
TEST_F(StoryScreensTest, EveryScreenSetsUpTheHeaderInBothLanguagesAndLeadsBack)
{
    struct Case {
        int gengo;
        char const* title;
        char const* nick;
        char const* name;
        // Whether the header shows its third text: it does in Japanese and does not in English.
        bool third_part;
        // Compared with its size tags, while volume_title is compared as the plain text a player
        // sees.
        char const* volume_label;
        char const* volume_title;
    };
    for (Case const& c : {Case{0, "メインストーリー", "甘い推理のふたり", "菓子探偵", true, "<size=24>第一巻：<size=34>消えた最後の一頁", "消えた最後の一頁"},
             Case{1, "Main Story", "Sweet Deductions", "Confectionery Detectives", false,
                 "<size=24>Vol.1：<size=34>The Vanishing Last Page", "The Vanishing Last Page"}}) {
        SCOPED_TRACE(c.gengo);
        // The language changes while the home screen is up, so the screens opened afterwards have
        // to show it on entry.
        setLanguage(c.gengo);
        openPair();
        for (char const* screen : {"U2_1", "U2_2"}) {
            SCOPED_TRACE(screen);
            EXPECT_TRUE(shown(screen));
            EXPECT_EQ(harness.labelText("TopMenu/SceneTitle/Text"), c.title);
            EXPECT_TRUE(shown("TopMenu/SceneTitle/Back"));
            EXPECT_TRUE(shown("TopMenu/SceneTitle/Info"));
            EXPECT_EQ(alpha("TopMenu/SceneTitle/Text"), 1);
            EXPECT_TRUE(shown("TopMenu/SubTitle"));
            EXPECT_EQ(alpha("TopMenu/SubTitle"), 1);
            EXPECT_EQ(harness.labelText("TopMenu/SubTitle/Text1"), c.nick);
            EXPECT_EQ(harness.labelText("TopMenu/SubTitle/Text2"), c.name);
            EXPECT_EQ(shown("TopMenu/SubTitle/Text3"), c.third_part);
            // Only the first pass moves on; the second leaves the volume list open for the checks
            // below.
            if (std::string(screen) == "U2_1")
                openVolumes();
        }
        Object& content = harness.require("U2_2/Body/List/Viewport/Content");
        ASSERT_EQ(content.childCount(), 6u);
        // Rows lie 200 apart going down: volume 1 at y 0, volume 2 at -200, volume 6 at -1000.
        for (int v = 1; v <= 6; ++v)
            EXPECT_EQ(harness.require(volume(v)).localPosition().y, -200.f * static_cast<float>(v - 1));
        EXPECT_EQ(harness.labelMarkup(volume(1) + "/Text"), c.volume_label);

        // No chapter has been read in this fresh data folder, so the tap leads straight to the
        // volume screen without the autosave question.
        openVolume(1);
        EXPECT_TRUE(shown("U2_3"));
        EXPECT_FALSE(shown("TopMenu"));
        EXPECT_EQ(harness.labelText("U2_3/Body/Titles/Title1"), c.nick);
        EXPECT_EQ(harness.labelText("U2_3/Body/Titles/Title3"), c.volume_title);
        EXPECT_TRUE(shown("U2_3/Body/ReadButton"));
        EXPECT_FALSE(shown("U2_3/Body/VolList"));
        EXPECT_TRUE(shown("U2_3/Body/Book"));

        // The common menu from the volume screen, where the header is hidden.
        harness.tap("U2_3/Body/TopBar/Menu");
        EXPECT_NE(harness.require("PopUpLayer").child("Kyotu"), nullptr);
        seconds(0.3);
        tapAndSettle("PopUpLayer/Kyotu/Bg/Close");

        // Back: the volume screen's own button, the header's, then the back key.
        tapAndSettle("U2_3/Body/TopBar/Back");
        EXPECT_EQ(game().getNowSceneID(), S::U2_2);
        EXPECT_TRUE(shown("TopMenu/SceneTitle/Back"));
        tapAndSettle("TopMenu/SceneTitle/Back");
        EXPECT_EQ(game().getNowSceneID(), S::U2_1);
        harness.key(Key::Escape);
        seconds(0.6);
        EXPECT_EQ(game().getNowSceneID(), S::U1);
        EXPECT_TRUE(shown("U1"));
        EXPECT_FALSE(shown("U2_1"));
    }
    // The back key takes the volume screen's own back button there, and the header's elsewhere.
    openPair();
    openVolumes();
    openVolume(2);
    harness.key(Key::Escape);
    seconds(0.6);
    EXPECT_EQ(game().getNowSceneID(), S::U2_2);
    harness.key(Key::Escape);
    seconds(0.6);
    EXPECT_EQ(game().getNowSceneID(), S::U2_1);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(StoryScreensTest, PairsSlideByFlickAndArrowWithWrapAroundAndOnlyASlideIsKept)
{
    struct Case {
        char const* name;
        // The pair stored before the screen is entered; `to` is the one the action must bring in.
        int from;
        std::function<void()> act;
        int to;
        // Where the incoming pair begins its slide: 750 when it enters from the right, -750 from
        // the left.
        float incoming_start;
    };
    // The flicks cover the wrap-around, 4 to 1 and 1 to 4; the arrows cover plain neighbours, 2 to
    // 3 and 2 to 1.
    Case const cases[] = {
        {"left flick from the last pair", 4, [&] { swipe(-300); }, 1, 750},
        {"right flick from the first pair", 1, [&] { swipe(300); }, 4, -750},
        {"right arrow", 2, [&] { harness.tap("U2_1/Body/Right"); }, 3, 750},
        {"left arrow", 2, [&] { harness.tap("U2_1/Body/Left"); }, 1, -750},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored pair is taken up on entry, so a pair screen still open from the previous case
        // is left first and then opened again.
        game().save_data->setSelectPair(c.from);
        if (shown("U2_1"))
            tapAndSettle("TopMenu/SceneTitle/Back");
        openPair();
        ASSERT_EQ(pairs().pair, c.from);
        EXPECT_EQ(pairX(c.from), 0);
        c.act();
        frame();
        ASSERT_TRUE(pairs().flg);
        // The tolerance allows for the frames already run: a pair coming from 750 may be anywhere
        // from 690 to 810 here, and from 315 to 435 at the halfway check.
        EXPECT_NEAR(pairX(c.to), c.incoming_start, 60);
        // Linear: halfway after half the time; a second flick waits.
        frame(8);
        EXPECT_NEAR(pairX(c.to), c.incoming_start / 2, 60);
        // This flick comes in mid-slide and must not count: if it did, the pair half a second
        // later would be the one after `to`.
        swipe(-300);
        seconds(0.5);
        EXPECT_EQ(pairs().pair, c.to);
        EXPECT_FALSE(pairs().flg);
        EXPECT_EQ(pairX(c.to), 0);
        // The old pair leaves on the side opposite to the incoming one, so only its distance is
        // compared.
        EXPECT_EQ(std::abs(pairX(c.from)), 750);
        EXPECT_EQ(game().save_data->select_pair, c.to);
        EXPECT_EQ(alpha("U2_1/Body/Info"), 1);
        EXPECT_EQ(alpha("TopMenu/SubTitle"), 1);
    }

    // Entering jumps to the stored pair.
    tapAndSettle("TopMenu/SceneTitle/Back");
    // The last case ended on pair 1, so storing 4 makes this entry change the pair, without a
    // slide to do it.
    game().save_data->setSelectPair(4);
    openPair();
    EXPECT_EQ(pairs().pair, 4);
    EXPECT_EQ(pairX(4), 0);
    EXPECT_EQ(game().save_data->select_pair, 4);
    EXPECT_EQ(harness.labelText("TopMenu/SubTitle/Text2"), "仕立て屋探偵");
    // Entering with the pair already shown moves nothing.
    tapAndSettle("TopMenu/SceneTitle/Back");
    // Pair 1 is parked off to a side now; any slide or new placement on entry would show as a
    // different x.
    float const before = pairX(1);
    openPair();
    EXPECT_FALSE(pairs().flg);
    EXPECT_EQ(pairX(1), before);

    openVolumes();
    EXPECT_THAT(lines, Contains("Analytics: U_2_1:::MainStory_SelectedPair:::PAIR_SHITATE"));
    EXPECT_EQ(game().select_char_no, 4);
}

TEST_F(StoryScreensTest, AnAnnouncedVolumeSaysComingSoonAndCannotBeOpened)
{
    struct Case {
        int gengo;
        char const* text;
    };
    // Set once for both languages, since every entry to the pair screen goes to the stored pair.
    // Its volume 6 is the announced one.
    game().save_data->setSelectPair(4);
    for (Case const& c : {Case{0, "Coming Soon 2027年2月公開予定！"}, Case{1, "Coming Soon 2027/2"}}) {
        SCOPED_TRACE(c.gengo);
        setLanguage(c.gengo);
        openPair();
        openVolumes();
        EXPECT_EQ(harness.labelText(volume(6) + "/Text"), c.text);
        EXPECT_FALSE(harness.require(volume(6)).need<Button>().interactable);
        EXPECT_EQ(harness.require(volume(6)).need<Image>().sprite(), "UI/Story/volume_button_disabled");
        // Volume 5 of the same list stays open, which shows that the lock belongs to the single
        // volume and not to the list.
        EXPECT_TRUE(harness.require(volume(5)).need<Button>().interactable);
        EXPECT_THAT(harness.whyNotTappable(volume(6)), ::testing::HasSubstr("not interactable"));
        // Scrolled down here, the list starts at its top when it is built again.
        ScrollView& list = harness.require("U2_2/Body/List").need<ScrollView>();
        // 1 is the top and 0 the bottom. In the second round this also proves the reset, because
        // the first round left the list scrolled down.
        EXPECT_EQ(list.verticalNormalizedPosition(), 1);
        harness.drag("U2_2/Body/List", {0, 400}, 3);
        seconds(1);
        EXPECT_LT(list.verticalNormalizedPosition(), 0.5f);
        tapAndSettle("TopMenu/SceneTitle/Back");
        // From the volume list the first Back reaches the pair screen and this one the home
        // screen, where the next round begins.
        tapAndSettle("TopMenu/SceneTitle/Back");
    }
}

// Needs no running game, as the parser is a static function. It takes a four-digit year, a slash
// and a month from 1 to 12 written with one or two digits.
TEST(ReleaseDateTest, OnlyYearSlashMonthIsADate)
{
    struct Case {
        char const* date;
        // Empty for text that must be refused; the month is then not compared.
        std::optional<int> year;
        int month;
    };
    for (Case const& c : {Case{"2027/02", 2027, 2}, Case{"2027/2", 2027, 2}, Case{"2027/12", 2027, 12},
             Case{"", std::nullopt, 0}, Case{"2027", std::nullopt, 0}, Case{"2027/13", std::nullopt, 0},
             Case{"2027/0", std::nullopt, 0}, Case{"27/02", std::nullopt, 0}, Case{"2027-02", std::nullopt, 0},
             Case{"2027/002", std::nullopt, 0}, Case{" 2027/02", std::nullopt, 0}, Case{"2027/+2", std::nullopt, 0}}) {
        SCOPED_TRACE(c.date);
        auto parsed = U2_2_story::parseReleaseDate(c.date);
        // Stops the test on a mismatch, so below this line a parsed date means that the expected
        // year is there to be read.
        ASSERT_EQ(parsed.has_value(), c.year.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->year, *c.year);
            EXPECT_EQ(parsed->month, c.month);
        }
    }
}

}
}
