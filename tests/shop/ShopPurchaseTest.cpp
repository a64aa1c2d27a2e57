// Purchases through taps from the real first start: points spent in their order, the item (and
// a set's side story) owned and the record written, or nothing changed; the notices; repeated
// taps; the set bought from a side story; tips.

#include "ShopGame.h"

#include "data/SaveText.h"
#include "platform/engine/Layout.h"
#include "shop/U4_3_PopUpItem.h"

#include <gmock/gmock.h>

namespace qm {
namespace {

using ::testing::Contains;
using ::testing::Not;
using S = SCENE_ID;

// Adds checks of the saved record to the shop's tap helpers. Character 1's grid is stored under
// shop_yuzuki, so the tests can compare both the live lists and their written text.
class ShopPurchaseTest : public testing::ShopGame {
protected:
    // The record as the store will have it after the frame's flush.
    std::string stored(std::string_view key) { return save().getStringKey(key); }
    // grid_before has to be read before the purchase is tried. Comparing the whole text also
    // catches an entry written to the wrong cell or row.
    void expectUnchanged(int buy, int free, std::string const& grid_before)
    {
        EXPECT_EQ(save().point_buy, buy);
        EXPECT_EQ(save().point_free, free);
        EXPECT_EQ(stored("shop_yuzuki"), grid_before);
    }
};

TEST_F(ShopPurchaseTest, BuyingSpendsPurchasedPointsFirstOwnsTheItemAndWritesTheRecord)
{
    struct Case {
        char const* name;
        char const* kind_button;
        char const* id;
        int kind;
        int buy, free;
        int buy_after, free_after;
        char const* transition;
    };
    // Tops 202 and 203 cost 200 and 250.
    Case const cases[] = {
        {"exactly enough, both balances", "Tops", "202", 1, 150, 50, 0, 0, "着替えをする"},
        {"purchased points first", "Tops", "203", 1, 100, 500, 0, 350, "着替えをする"},
        {"purchased points alone", "Tops", "204", 1, 900, 7, 650, 7, "着替えをする"},
    };
    // The cases share one running game and its save, so each buys a different item; a card already
    // bought has no live buy button.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        setPoints(c.buy, c.free);
        openKind(1, c.kind_button);
        buy(c.id);
        // Purchased points go first and free points cover the rest. For 203 at 250, the 100
        // purchased points are used up and 150 of the 500 free ones follow, leaving 0 and 350; for
        // 204, 900 purchased points cover it all and the 7 free ones stay.
        EXPECT_EQ(save().point_buy, c.buy_after);
        EXPECT_EQ(save().point_free, c.free_after);
        // The grid has one row per kind of garment, and tops are row 1.
        EXPECT_THAT((*save().shopGrid(1))[static_cast<size_t>(c.kind)], Contains(c.id));
        EXPECT_EQ(stored("point_buy"), std::to_string(c.buy_after));
        EXPECT_EQ(stored("point_free"), std::to_string(c.free_after));
        EXPECT_NE(stored("shop_yuzuki").find(c.id), std::string::npos);
        // The list is rebuilt with the card bought, and the notice is over it.
        EXPECT_FALSE(interactable(card(c.id) + "/Buy"));
        ASSERT_NE(popUp("U4_3_PopUpBuy"), nullptr);
        EXPECT_EQ(harness.labelText("PopUpLayer/U4_3_PopUpBuy/Bg/Title"), "購入しました！");
        EXPECT_EQ(harness.labelText("PopUpLayer/U4_3_PopUpBuy/Bg/Room/Text"), c.transition);
        EXPECT_FALSE(shown("PopUpLayer/U4_3_PopUpBuy/Bg/Sub"));
        EXPECT_EQ(popUp("U4_3_PopUpItem"), nullptr);
        tapAndSettle("PopUpLayer/U4_3_PopUpBuy/Bg/Close");
        EXPECT_EQ(popUp("U4_3_PopUpBuy"), nullptr);
        // Three steps back, from the list through the kinds and the characters to the home screen,
        // where the next case looks for the shop button.
        for (int i = 0; i < 3; ++i)
            tapAndSettle("TopMenu/SceneTitle/Back");
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ShopPurchaseTest, TheBoughtNoticeLeadsToTheRoomOfTheCharacter)
{
    setPoints(200, 0);
    openKind(1, "Tops");
    buy("202");
    ASSERT_TRUE(shown("PopUpLayer/U4_3_PopUpBuy/Bg/Room"));
    tapAndSettle("PopUpLayer/U4_3_PopUpBuy/Bg/Room");
    // The change of scene takes longer than a pop-up's fade, hence the longer wait.
    seconds(1.5);
    EXPECT_EQ(game().getNowSceneID(), SCENE_ID::U5_2);
    EXPECT_TRUE(harness.isActive("U5_2"));
    EXPECT_EQ(popUp("U4_3_PopUpBuy"), nullptr);
    EXPECT_EQ(popUp("U4_3_PopUpItem"), nullptr);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ShopPurchaseTest, OnePointShortShowsTheNoticeAndChangesNothing)
{
    setPoints(200, 49);  // 249 for the 250 of Tops 203
    openKind(1, "Tops");
    std::string const before = stored("shop_yuzuki");
    buy("203");
    ASSERT_NE(popUp("U4_3_PopUpBuy"), nullptr);
    // One pop-up serves both outcomes: Bg is the panel for a purchase made, Bg2 the one for a
    // purchase refused.
    EXPECT_TRUE(shown("PopUpLayer/U4_3_PopUpBuy/Bg2"));
    EXPECT_FALSE(shown("PopUpLayer/U4_3_PopUpBuy/Bg"));
    EXPECT_EQ(harness.labelText("PopUpLayer/U4_3_PopUpBuy/Bg2/Title"), "ポイントが不足しています。");
    expectUnchanged(200, 49, before);
    EXPECT_TRUE(interactable(card("203") + "/Buy"));
    // Closing the notice closes the item dialog under it too.
    harness.key(Key::Escape);
    seconds(0.5);
    EXPECT_EQ(popUp("U4_3_PopUpBuy"), nullptr);
    EXPECT_EQ(popUp("U4_3_PopUpItem"), nullptr);
    EXPECT_EQ(game().getNowSceneID(), S::U4_3);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ShopPurchaseTest, RepeatedTapsBuyOnceAndTapsBeforeTheFadeInDoNothing)
{
    // 1000 points would pay for five of these items at 200 each, so a second purchase would show
    // in the balance instead of being refused for lack of points.
    setPoints(1000, 0);
    openKind(1, "Tops");
    std::string const before = stored("shop_yuzuki");
    harness.tap(card("202") + "/Buy");
    harness.tap("PopUpLayer/U4_3_PopUpItem/Bg/Buy");  // still fading in
    // Five frames are still within the fade, so the second tap must be ignored like the first.
    frame(5);
    harness.tap("PopUpLayer/U4_3_PopUpItem/Bg/Buy");
    expectUnchanged(1000, 0, before);
    seconds(0.3);
    for (int i = 0; i < 4; ++i) {
        // Once bought, the loading overlay's flash covers the dialog as it closes.
        if (harness.whyNotTappable("PopUpLayer/U4_3_PopUpItem/Bg/Buy").empty())
            harness.tap("PopUpLayer/U4_3_PopUpItem/Bg/Buy");
        frame();
    }
    seconds(0.5);
    // One purchase of 200 taken from 1000.
    EXPECT_EQ(save().point_buy, 800);
    // Copies are counted because Contains would also pass if the id had been entered twice.
    int copies = 0;
    for (std::string const& cell : (*save().shopGrid(1))[1])
        copies += cell == "202";
    EXPECT_EQ(copies, 1);
    int notices = 0;
    // A destroyed pop-up can still be among the children, so it is not counted.
    for (ObjectPtr const& p : harness.require("PopUpLayer").children())
        notices += p->name() == "U4_3_PopUpBuy" && !p->destroyed();
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ShopPurchaseTest, ASetOwnsItemSetAndSideStoryAndAFullListRefusesWithoutSpending)
{
    // Exactly the price of the set, so a total of 0 afterwards shows that the item and the story
    // were not charged separately.
    setPoints(320, 0);
    openKind(1, "Setup");
    buy("sss_202");
    EXPECT_EQ(Util::getPoint(save()), 0);
    // The set's own id and the id of the item in it take a cell each in row 15, so a set needs two
    // free cells.
    EXPECT_THAT((*save().shopGrid(1))[15], Contains("sss_202"));
    EXPECT_THAT((*save().shopGrid(1))[15], Contains("202"));
    EXPECT_TRUE(save().WasSubStoryPurchased("kashi_sub_003"));
    // The side stories are stored as one comma-separated list of flags, and kashi_sub_003 is found
    // at index 3.
    EXPECT_EQ(save_text::split(stored("kashi_sub"), ',').at(3), "1");
    EXPECT_TRUE(shown("PopUpLayer/U4_3_PopUpBuy/Bg/Sub"));
    EXPECT_TRUE(shown("PopUpLayer/U4_3_PopUpBuy/Bg/Story"));
    // The list now shows the ordinary card bought, with its story button live.
    EXPECT_THAT(cardNames(), Not(Contains("sss_202")));
    EXPECT_TRUE(interactable(card("202") + "/Story"));
    tapAndSettle("PopUpLayer/U4_3_PopUpBuy/Bg/Close");

    // A room list with no free slot: the purchase is refused and nothing is spent.
    for (int i = 0; i < 3; ++i)
        tapAndSettle("TopMenu/SceneTitle/Back");
    // A reference into the save, so filling the empty slots here changes what the shop sees. The
    // made-up ids match no card, which leaves the cards on sale.
    StringList& pets = *save().roomList(9);
    for (size_t i = 0; i < pets.size(); ++i)
        if (pets[i].empty())
            pets[i] = "x" + std::to_string(i);
    setPoints(5000, 0);
    openRoomKind(1, "Pet");
    // Taken after the list was filled, so that only the refused purchase could make a difference.
    std::string const pets_before = stored("shop_pet");
    std::string first;
    // Picks the first card that can be bought, passing over tip cards and items already owned.
    for (std::string const& name : cardNames())
        if (first.empty() && !name.starts_with("Tip") && interactable(card(name) + "/Buy"))
            first = name;
    buy(first);
    // The balance is ample, so the full list alone can be the reason for the refusal.
    EXPECT_EQ(save().point_buy, 5000);
    EXPECT_EQ(stored("shop_pet"), pets_before);
    EXPECT_EQ(harness.labelText("PopUpLayer/U4_3_PopUpBuy/Bg2/Title"), "購入を記録できませんでした。ポイントは使われていません。");
    tapAndSettle("PopUpLayer/U4_3_PopUpBuy/Bg2/Close");
    EXPECT_NE(popUp("U4_3_PopUpItem"), nullptr) << "the dialog stays under the message";
    // A full list is also reported as an error in the log, unlike a lack of points, after which
    // the errors stay empty.
    ASSERT_FALSE(errors.empty());
    EXPECT_THAT(errors.back(), ::testing::HasSubstr("nothing was spent"));
}

TEST_F(ShopPurchaseTest, ASetWhoseItemFindsNoCellAfterItsSetEntryPutsTheGridBack)
{
    // One free cell in the row: the set entry takes it, the item itself then finds none.
    StringList& row = (*save().shopGrid(1))[15];
    bool one_left = false;
    // Leaves the first empty cell free and fills each later one with a made-up id.
    for (size_t i = 0; i < row.size(); ++i) {
        if (!row[i].empty())
            continue;
        if (one_left)
            row[i] = "x" + std::to_string(i);
        one_left = true;
    }
    ASSERT_TRUE(one_left);
    // A copy, not a reference, so it keeps the state from before the purchase.
    StringGrid const grid_before = *save().shopGrid(1);
    setPoints(320, 0);
    openKind(1, "Setup");
    buy("sss_202");
    // The set entry that did find a cell must be taken out again; a set is owned whole or not at
    // all, and the points and the side story stay as they were.
    EXPECT_EQ(*save().shopGrid(1), grid_before);
    EXPECT_EQ(save().point_buy, 320);
    EXPECT_FALSE(save().WasSubStoryPurchased("kashi_sub_003"));
    EXPECT_EQ(harness.labelText("PopUpLayer/U4_3_PopUpBuy/Bg2/Title"), "購入を記録できませんでした。ポイントは使われていません。");
}

TEST_F(ShopPurchaseTest, RoomItemsAndFriendsNameTheirWayOnAfterBuying)
{
    struct Case {
        char const* button;
        char const* transition;
        int kind;
    };
    for (Case const& c : {Case{"Interior", "模様替えをする", 8}, Case{"Wallpaper", "模様替えをする", 7},
             Case{"Pet", "模様替えをする", 9}, Case{"Friend", "友達を呼ぶ", 14}}) {
        SCOPED_TRACE(c.button);
        setPoints(5000, 0);
        // Bought as character 2, but roomList is asked by kind alone: room items do not belong to
        // one character.
        openRoomKind(2, c.button);
        std::string id;
        // Sets are passed over here, because buying one would enter the id of its item as well.
        for (std::string const& name : cardNames())
            if (id.empty() && !name.starts_with("Tip") && !name.starts_with("sss_") && interactable(card(name) + "/Buy"))
                id = name;
        ASSERT_FALSE(id.empty());
        buy(id);
        EXPECT_THAT(*save().roomList(c.kind), Contains(id));
        EXPECT_EQ(harness.labelText("PopUpLayer/U4_3_PopUpBuy/Bg/Room/Text"), c.transition);
        tapAndSettle("PopUpLayer/U4_3_PopUpBuy/Bg/Close");
        // The kinds of room item are chosen in a pop-up that is still open behind the list, so it
        // has to be closed before the last two steps back.
        tapAndSettle("TopMenu/SceneTitle/Back");
        tapAndSettle("PopUpLayer/U4_2_Room/Bg/Close");
        tapAndSettle("TopMenu/SceneTitle/Back");
        tapAndSettle("TopMenu/SceneTitle/Back");
        // The next case starts from the home screen, so going on from elsewhere would only give
        // misleading failures.
        ASSERT_EQ(game().getNowSceneID(), S::U1);
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ShopPurchaseTest, TheSetOfASideStoryCostsTheStoryPriceAndOwnsBoth)
{
    // As the side-story screen opens it: the dialog over the pop-up layer with the story's row.
    StrItem const* story = nullptr;
    for (StrItem const& row : game().str_list->Sub)
        if (row.ID == "kashi_sub_003")
            story = &row;
    ASSERT_NE(story, nullptr);
    // Builds the dialog from its layout and hands it the story's row, then waits until it has
    // faded in and takes taps.
    auto const open = [&] {
        std::vector<LayoutProblem> problems;
        ObjectPtr const dialog = harness.layouts().templateOf("Shop/PopUpItem", problems);
        ASSERT_TRUE(dialog) << problems.front().toString();
        instantiate(*dialog, *game().pop_up_layer).need<U4_3_PopUpItem>().init3(story->ID, *story);
        seconds(0.4);
    };
    // One point short of the story's price of 320.
    setPoints(319, 0);
    open();
    harness.tap("PopUpLayer/U4_3_PopUpItem/Bg/Buy");
    seconds(0.4);
    EXPECT_EQ(save().point_buy, 319);
    EXPECT_FALSE(save().WasSubStoryPurchased("kashi_sub_003"));
    harness.tap("PopUpLayer/U4_3_PopUpBuy/Bg2/Close");
    seconds(0.4);
    ASSERT_NE(popUp("U4_3_PopUpItem"), nullptr) << "from the side-story screen the dialog stays";

    // The same dialog is used again without being reopened, so a refusal must leave it ready for
    // another try.
    setPoints(320, 0);
    harness.tap("PopUpLayer/U4_3_PopUpItem/Bg/Buy");
    seconds(0.4);
    EXPECT_EQ(save().point_buy, 0);
    EXPECT_TRUE(save().WasSubStoryPurchased("kashi_sub_003"));
    // The same two entries in row 15 as when the set is bought from the shop's own list.
    EXPECT_THAT((*save().shopGrid(1))[15], Contains("sss_202"));
    EXPECT_THAT((*save().shopGrid(1))[15], Contains("202"));
    EXPECT_TRUE(shown("PopUpLayer/U4_3_PopUpBuy/Bg/Sub"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ShopPurchaseTest, ATipLowersTheBalanceByItsAmountOrShowsTheNotice)
{
    setPoints(60, 0);
    openKind(1, "Tops");
    std::string const tip = card("Tip1") + "/Give";
    tapAndSettle(tip);
    EXPECT_EQ(harness.labelMarkup("PopUpLayer/U4_3_PopUpTip/Bg/Point"), "現在<size=50>60</size>ポイント");
    // Choosing an amount only opens the confirmation; nothing is spent until its Ok is accepted.
    harness.tap("PopUpLayer/U4_3_PopUpTip/Bg/Tip50");
    harness.tap("PopUpLayer/U4_3_PopUpTipOk/Bg/Ok");
    harness.tap("PopUpLayer/U4_3_PopUpTipOk/Bg/Ok");
    seconds(0.4);
    EXPECT_EQ(save().point_buy, 60) << "the confirmation takes taps once it has faded in";
    tapAndSettle("PopUpLayer/U4_3_PopUpTipOk/Bg/Ok");
    // 60 less the tip of 50. The two early taps were dropped, not saved up, or a second tip would
    // have been tried.
    EXPECT_EQ(save().point_buy, 10);
    EXPECT_EQ(stored("point_buy"), "10");
    EXPECT_EQ(popUp("U4_3_PopUpTipOk"), nullptr);
    ASSERT_NE(popUp("U4_3_TipThanks"), nullptr);
    tapAndSettle("PopUpLayer/U4_3_TipThanks/Bg/Close");
    // The dialog with the amounts stayed open underneath and has to show the new balance.
    EXPECT_EQ(harness.labelMarkup("PopUpLayer/U4_3_PopUpTip/Bg/Point"), "現在<size=50>10</size>ポイント");

    // 50 more than the 10 left: the notice; closing it takes the confirmation with it.
    tapAndSettle("PopUpLayer/U4_3_PopUpTip/Bg/Tip50");
    tapAndSettle("PopUpLayer/U4_3_PopUpTipOk/Bg/Ok");
    EXPECT_EQ(save().point_buy, 10);
    EXPECT_TRUE(shown("PopUpLayer/U4_3_PopUpBuy/Bg2"));
    tapAndSettle("PopUpLayer/U4_3_PopUpBuy/Bg2/Close");
    EXPECT_EQ(popUp("U4_3_PopUpBuy"), nullptr);
    EXPECT_EQ(popUp("U4_3_PopUpTipOk"), nullptr);
    // Only the confirmation goes with the notice; the choice of amounts stays, so a smaller tip
    // can still be picked.
    EXPECT_NE(popUp("U4_3_PopUpTip"), nullptr);
    tapAndSettle("PopUpLayer/U4_3_PopUpTip/Bg/Close");
    EXPECT_EQ(popUp("U4_3_PopUpTip"), nullptr);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}
}
