// The three shop screens from the real first start: their headers in both languages, the ways
// back (header, Escape, the room-item chooser reopened), the common menu's way in, the cards of a
// kind in every state of ownership, and NEW marks from the release list.

#include "ShopGame.h"

#include "content/StrManager.h"
#include "core/Kyotu.h"
#include "platform/engine/Label.h"

#include <gmock/gmock.h>

namespace qm {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using S = SCENE_ID;

// Walks the scenes U4_1, U4_2 and U4_3 by taps and keys and reads the outcome from labels, visible
// objects and the save record. The tests lean on order: a scene is asserted before paths below it
// are tapped, and ownership is written to the record before the kind that shows it is opened.
class ShopScreensTest : public testing::ShopGame {
protected:
    // The title has to be at full alpha, so a call made while it is still fading in fails. Call
    // this only after the screen change has settled.
    void expectHeader(std::string const& title)
    {
        EXPECT_EQ(harness.labelText("TopMenu/SceneTitle/Text"), title);
        EXPECT_TRUE(shown("TopMenu/SceneTitle/Back"));
        EXPECT_TRUE(shown("TopMenu/SceneTitle/Info"));
        EXPECT_FALSE(shown("TopMenu/SubTitle"));
        EXPECT_EQ(alpha("TopMenu/SceneTitle/Text"), 1);
    }
};

TEST_F(ShopScreensTest, EveryScreenSetsUpItsHeaderInBothLanguagesAndLeadsBack)
{
    struct Case {
        int gengo;
        char const* shop;
        char const* chara_shop;
        char const* tops;
        char const* name_on_button;
    };
    // Both languages run in one game without a restart. That works because each pass ends on U1,
    // from which the next pass opens the shop again.
    for (Case const& c : {Case{0, "ショップ", "柚月のショップ", "柚月のトップス", "柚月"},
             Case{1, "Shop", "Yuzuki's Shop", "Yuzuki's Tops", "Yuzuki"}}) {
        SCOPED_TRACE(c.gengo);
        setLanguage(c.gengo);
        openShop();
        ASSERT_EQ(game().getNowSceneID(), S::U4_1);
        expectHeader(c.shop);
        EXPECT_EQ(harness.labelText("U4_1/Body/Chara1/Name"), c.name_on_button);

        tapAndSettle("U4_1/Body/Chara1");
        ASSERT_EQ(game().getNowSceneID(), S::U4_2);
        expectHeader(c.chara_shop);
        EXPECT_FALSE(harness.labelText("U4_2/Body/Desc/Text").empty());
        EXPECT_TRUE(shown("U4_2/Body/Figure/Chara/Body"));

        tapAndSettle("U4_2/Body/Tops");
        ASSERT_EQ(game().getNowSceneID(), S::U4_3);
        expectHeader(c.tops);
        EXPECT_FALSE(LoadingScreen::Instance().overlayGroup->activeSelf());

        // Back: the header's, then Escape twice.
        tapAndSettle("TopMenu/SceneTitle/Back");
        EXPECT_EQ(game().getNowSceneID(), S::U4_2);
        expectHeader(c.chara_shop);
        harness.key(Key::Escape);
        seconds(0.8);
        EXPECT_EQ(game().getNowSceneID(), S::U4_1);
        expectHeader(c.shop);
        harness.key(Key::Escape);
        seconds(0.8);
        EXPECT_EQ(game().getNowSceneID(), S::U1);
        // The scene id alone would not show that the old screen went away, so U1 must be visible
        // and U4_1 hidden as well.
        EXPECT_TRUE(shown("U1"));
        EXPECT_FALSE(shown("U4_1"));
    }
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ShopScreensTest, TheCommonMenuOpensTheShopAndTheRoomChooserComesBackAfterItsList)
{
    header().showKyotu();
    seconds(0.4);
    tapAndSettle("PopUpLayer/Kyotu/Bg/Shop");
    ASSERT_EQ(game().getNowSceneID(), S::U4_1);
    EXPECT_TRUE(shown("U4_1/Body/Chara8"));

    tapAndSettle("U4_1/Body/Chara3");
    tapAndSettle("U4_2/Body/Room");
    ASSERT_NE(popUp("U4_2_Room"), nullptr);
    tapAndSettle("PopUpLayer/U4_2_Room/Bg/Pet");
    ASSERT_EQ(game().getNowSceneID(), S::U4_3);
    EXPECT_EQ(harness.labelText("TopMenu/SceneTitle/Text"), "ペット");
    // The chooser must be gone while the list shows. Otherwise finding it after Escape would not
    // prove that it was brought back.
    EXPECT_EQ(popUp("U4_2_Room"), nullptr);
    EXPECT_FALSE(cardNames().empty());

    harness.key(Key::Escape);
    seconds(0.8);
    EXPECT_EQ(game().getNowSceneID(), S::U4_2);
    ASSERT_NE(popUp("U4_2_Room"), nullptr) << "the chooser the list was opened from comes back";
    // Escape closes the chooser first, then leaves the screen.
    harness.key(Key::Escape);
    seconds(0.5);
    EXPECT_EQ(popUp("U4_2_Room"), nullptr);
    EXPECT_EQ(game().getNowSceneID(), S::U4_2);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ShopScreensTest, CardsOfAKindFollowTheTableWithSetCardsOwnedMarksAndATipCard)
{
    // Yuzuki's set-ups: 201 alone; 202 sold with the side story kashi_sub_003 (set price 320).
    struct Case {
        // record changes the save before the shop opens. cards is the exact order of card names,
        // bought the names that must show as bought. story_of_202 is empty when the story button
        // is hidden, and otherwise says whether it takes a tap.
        char const* name;
        std::function<void()> record;
        std::vector<std::string> cards;
        std::vector<std::string> bought;
        char const* story_of_202;  // "", "inactive", "active"
    };
    // Puts the item straight into the record, so no points are needed. The indexes 1 and 15 are
    // the ones used again where the loop resets the grid.
    auto own = [&](char const* id) { save().addShopItem(1, 15, id, false); };
    // The set card sss_202 is expected only while neither half is owned; owning the item or the
    // story removes it. The story button on card 202 is hidden in the first case, inactive with
    // one half owned and active with both.
    Case const cases[] = {
        {"nothing owned", [] {}, {"201", "sss_202", "202", "Tip1"}, {}, ""},
        {"the side story owned", [&] { save().markSubStory("kashi_sub_003"); }, {"201", "202", "Tip1"}, {}, "inactive"},
        {"the item owned without its set", [&] { own("202"); }, {"201", "202", "Tip1"}, {"202"}, "inactive"},
        {"item and story owned", [&] { own("202"); save().markSubStory("kashi_sub_003"); }, {"201", "202", "Tip1"},
            {"202"}, "active"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        c.record();
        openKind(1, "Setup");
        EXPECT_THAT(cardNames(), ElementsAreArray(c.cards));
        for (std::string const& name : cardNames()) {
            if (name.starts_with("Tip"))
                continue;
            bool const bought = std::find(c.bought.begin(), c.bought.end(), name) != c.bought.end();
            EXPECT_EQ(!interactable(card(name) + "/Buy"), bought) << name;
            EXPECT_EQ(harness.labelText(card(name) + "/Buy/Text") == "購入済み", bought) << name;
        }
        if (std::find(c.cards.begin(), c.cards.end(), "sss_202") != c.cards.end()) {
            EXPECT_EQ(harness.labelMarkup(card("sss_202") + "/Buy/Text"), "<size=24>320 <size=20>ポイント");
            EXPECT_TRUE(shown(card("sss_202") + "/SetMark"));
        }
        // One comparison covers both directions: 500 must show when nothing is bought and must not
        // show otherwise. It holds because 202 is the only name the table ever lists as bought.
        EXPECT_EQ(harness.labelMarkup(card("202") + "/Buy/Text") == "<size=24>500 <size=20>ポイント", c.bought.empty());
        std::string const story = card("202") + "/Story";
        // The field is wrapped in std::string because comparing a char const* with a literal would
        // compare addresses, not text.
        EXPECT_EQ(shown(story), std::string(c.story_of_202) != "");
        if (shown(story)) {
            EXPECT_EQ(interactable(story), std::string(c.story_of_202) == "active");
        }
        EXPECT_EQ(harness.require(card("201") + "/Thumb").size().x, 109);

        tapAndSettle("TopMenu/SceneTitle/Back");
        tapAndSettle("TopMenu/SceneTitle/Back");
        tapAndSettle("TopMenu/SceneTitle/Back");
        ASSERT_EQ(game().getNowSceneID(), S::U1);
        // Back to a first-start record for the next case.
        (*save().shopGrid(1))[15] = StringList(50);
        (*save().subStoryList(1))[3] = "0";
    }

    // A free item is owned on the first visit and shown bought; wallpaper pictures are 108 wide.
    openKind(1, "Access");
    EXPECT_THAT((*save().shopGrid(1))[4], ::testing::Contains("203"));
    EXPECT_FALSE(interactable(card("203") + "/Buy"));
    EXPECT_TRUE(interactable(card("201") + "/Buy"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ShopScreensTest, AnItemInTheReleaseListShowsNewUntilItIsBought)
{
    StrItem const* row = StrManager::getItemStrItem(*game().str_list, 1, 1, "203");
    ASSERT_NE(row, nullptr);
    auto const today = std::chrono::floor<std::chrono::days>(game().localNow());
    // The release is dated two days before today, with the time of day dropped: on the 10th it
    // says the 8th.
    ItemReleaseData release{1, today - std::chrono::days(2), 1, row->PARA4, *row};
    game().releasedItemList.push_back(release);
    // Dereferencing needs a value, so the entry has to be in the list first. The text is kept now
    // because after the purchase the same lookup returns nothing.
    auto const date = *game().CheckCharaItemRelease(row->PARA4);

    openShop();
    EXPECT_TRUE(shown("U4_1/Body/Chara1/NewMark"));
    EXPECT_EQ(harness.labelText("U4_1/Body/Chara1/NewMark/Date"), date + " NEW!");
    // Character 2 is compared with the game's own answer, not with false, since the entry is added
    // to a list that may already hold others.
    EXPECT_EQ(shown("U4_1/Body/Chara2/NewMark"), game().CheckCharaItemRelease(2).has_value());
    tapAndSettle("U4_1/Body/Chara1");
    EXPECT_TRUE(shown("U4_2/Body/Tops/NewMark"));
    EXPECT_FALSE(shown("U4_2/Body/Bottoms/NewMark"));
    tapAndSettle("U4_2/Body/Tops");
    EXPECT_TRUE(shown(card("203") + "/NewMark"));
    EXPECT_EQ(harness.labelText(card("203") + "/NewMark/Date"), date + " NEW!");
    EXPECT_FALSE(shown(card("202") + "/NewMark"));

    setPoints(250, 0);
    buy("203");
    // The mark has to vanish on the open list, without leaving and entering the screen again.
    EXPECT_FALSE(shown(card("203") + "/NewMark"));
    EXPECT_FALSE(game().CheckCharaItemRelease(row->PARA4).has_value());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}
}
