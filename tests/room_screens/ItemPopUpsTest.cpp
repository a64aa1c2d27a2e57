// The editors' purchase and info pop-ups for room items and friends, opened over the dress-up
// editor reached from the real first start as the decoration editor and the friend list open
// them: what they show, and a purchase with exactly enough points or one short.

#include "RoomGame.h"

#include "content/StrManager.h"
#include "content/StringTable.h"
#include "platform/engine/Image.h"
#include "data/UtilPoint.h"
#include "core/PopUp.h"
#include "room/U5_3.h"
#include "room/U5_3_PopUps.h"

#include <gmock/gmock.h>

namespace qm {
namespace {

using ::testing::Contains;

// Layer paths of the pop-ups under test; the tests append child paths such as /Bg/Point. kShort is
// the notice that opens when a purchase is one point short.
constexpr char const* kBuy = "PopUpLayer/U5_3_PopUpItem2";
constexpr char const* kInfo = "PopUpLayer/U5_3_PupUpItem";
constexpr char const* kShort = "PopUpLayer/U4_3_PopUpBuy";

class ItemPopUpsTest : public testing::RoomGame {
protected:
    // openEditor() ends in an ASSERT, so if the editor does not open, GoogleTest counts a fatal
    // failure in SetUp and skips the test body, which needs U5_3::current().
    void SetUp() override
    {
        RoomGame::SetUp();
        openEditor(3);  // room items are shared: any character's editor records them alike
    }
    // Searches the named list from the front for the first row with this ID. An unknown id throws,
    // which fails the test at once instead of letting it go on with a wrong row.
    StrItem const& row(std::string_view list, std::string_view id)
    {
        for (StrItem const& r : *game().str_list->list(list))
            if (r.ID == id)
                return r;
        throw std::runtime_error("no row " + std::string(id));
    }
    // Opens the purchase pop-up as the editors do. The kind is selected before the pop-up is
    // created and filled; friends go through init5, which also takes the ID, and the other kinds
    // through init. `set` offers the item together with its side story.
    U5_3_PupUpItem2& openPurchase(int kind, StrItem const& r, bool set)
    {
        game().select_item_kbn = kind;
        auto* popup = openPopUp<U5_3_PupUpItem2>(U5_3::current().item_pupup2, *game().pop_up_layer, "purchase");
        if (kind == Const::SHOP_KBN_FRIEND)
            popup->init5(r, r.ID, set);
        else
            popup->init(r, 0, set);
        seconds(0.3);
        return *popup;
    }
    // Puts the whole balance into the free points and clears the bought ones, so that nothing left
    // from an earlier case counts towards what Util::getPoint returns.
    void setBalance(int points)
    {
        game().save_data->point_free = points;
        game().save_data->point_buy = 0;
    }
    // Looks for the exact id in the saved list of that kind. A side story bought with an item is
    // found in the same list, under the item's id prefixed with "sss_".
    bool owns(int kind, std::string_view id)
    {
        StringList const& list = *game().save_data->roomList(kind);
        return std::find(list.begin(), list.end(), id) != list.end();
    }
    // Runs frames until the pop-up layer is empty; the toast lives there too, so it has to be gone
    // as well. The limit of 300 frames keeps a pop-up that never closes from hanging the test.
    void settle()
    {
        for (int i = 0; i < 300 && harness.require("PopUpLayer").childCount() > 0; ++i)
            frame();
    }
};

// Each case runs twice on the same item: first one point short, which must change nothing, then
// with the exact price, which must leave 0 points and the item owned. The order matters, as the
// first half expects the item not to be owned yet.
TEST_F(ItemPopUpsTest, ARoomItemOrFriendIsBoughtWithExactlyEnoughPointsAndNotWithOneShort)
{
    struct Case {
        int kind;
        char const* list;
        char const* id;
        // Empty when the case does not check the name, as for 610.
        char const* name;
        char const* picture;
        Vec2 size;  // {0, 0}: the layout's own
        int price;
    };
    for (Case const& c : {Case{7, "ItemKabegami", "112", "中央図書館の書架", "Novel/Item/bg/bg-2", {0, 0}, 200},
             Case{8, "ItemInterior", "602", "ウェディングケーキ", "Novel/Item/item/interior/Shop/item-cake-2", {290, 350}, 500},
             Case{8, "ItemInterior", "610", "", "Novel/Item/item/interior/item-figure-1", {189, 107}, 100},
             Case{9, "ItemPet", "403", "豆柴", "Novel/Item/item/pet/Shop/item-pets-3", {290, 350}, 200},
             Case{14, "ItemFriend", "501", "小町", "Novel/Item/friends/Shop/sub-komachi", {0, 0}, 200}}) {
        SCOPED_TRACE(c.id);
        StrItem const& r = row(c.list, c.id);
        // For a price of 200 this is 199, and the same 199 must still be there after the refused
        // purchase.
        setBalance(c.price - 1);
        openPurchase(c.kind, r, false);
        if (*c.name) {
            EXPECT_EQ(harness.labelText(std::string(kBuy) + "/Bg/Name"), c.name);
        }
        Object& picture = harness.require(std::string(kBuy) + "/Bg/Image");
        EXPECT_EQ(picture.need<Image>().sprite(), c.picture);
        if (c.size.x > 0) {
            EXPECT_EQ(picture.size().x, c.size.x);
            EXPECT_EQ(picture.size().y, c.size.y);
        }
        // Read as markup, because the size tag around the price is part of what is checked.
        EXPECT_EQ(harness.labelMarkup(std::string(kBuy) + "/Bg/Point"),
            "<size=50>" + std::to_string(c.price) + "</size>ポイントで購入しますか？");
        EXPECT_FALSE(shown(std::string(kBuy) + "/Bg/Sub"));
        harness.tap(std::string(kBuy) + "/Bg/BtnArea/Buy");
        seconds(0.3);
        EXPECT_TRUE(shown(kShort)) << "one short: the shop's notice";
        EXPECT_EQ(Util::getPoint(*game().save_data), c.price - 1);
        EXPECT_FALSE(owns(c.kind, c.id));
        tapAndSettle(std::string(kShort) + "/Bg2/Close");
        EXPECT_EQ(harness.require("PopUpLayer").childCount(), 0u) << "the notice closes the pop-up with it";

        setBalance(c.price);
        openPurchase(c.kind, r, false);
        harness.tap(std::string(kBuy) + "/Bg/BtnArea/Buy");
        // A single frame, so that the toast is read while it is still up; settle() below then
        // waits for it to go.
        frame();
        EXPECT_EQ(harness.labelText("PopUpLayer/Toast/Bg/Text"), "購入しました！");
        settle();
        EXPECT_EQ(Util::getPoint(*game().save_data), 0);
        EXPECT_TRUE(owns(c.kind, c.id));
        EXPECT_EQ(harness.require("PopUpLayer").childCount(), 0u);
        // `lines` may hold other output as well, so the entry only has to be among them. Its last
        // part is the row's PARA4.
        EXPECT_THAT(lines, Contains("Analytics: U_5_3:::Room_BuyItem:::" + r.PARA4));
    }
    // In the stored record.
    game().save_data->init();
    EXPECT_TRUE(owns(Const::SHOP_KBN_FRIEND, "501"));
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// With a side story on offer the pop-up has two buttons, Buy for the item alone and BuySet for
// both. One case presses each.
TEST_F(ItemPopUpsTest, AnItemWithItsSideStoryIsBoughtAloneAtItsPriceOrAsASetAtTheStorys)
{
    struct Case {
        int kind;
        char const* list;
        char const* id;
        char const* story;
        char const* button;
        int ownPrice;
        int setPrice;
        bool asSet;
    };
    for (Case const& c : {Case{8, "ItemInterior", "601", "kashi_sub_007", "Buy", 250, 350, false},
             Case{9, "ItemPet", "402", "kami_sub_007", "BuySet", 200, 300, true}}) {
        SCOPED_TRACE(c.id);
        // The balance is exactly the price of the button pressed, so 0 points afterwards shows
        // which price was charged: 250 for item 601 alone, where the set would cost 350, and 300
        // for item 402 with its story.
        setBalance(c.asSet ? c.setPrice : c.ownPrice);
        openPurchase(c.kind, row(c.list, c.id), true);
        // The headline names the set price in both cases, even when the item is then bought alone.
        EXPECT_EQ(harness.labelMarkup(std::string(kBuy) + "/Bg/Point"),
            "<size=50>" + std::to_string(c.setPrice) + "</size>ポイントで購入しますか？");
        EXPECT_EQ(harness.labelText(std::string(kBuy) + "/Bg/BtnAreaSubstory/Buy/Text"),
            std::to_string(c.ownPrice) + " ポイント");
        EXPECT_EQ(harness.labelText(std::string(kBuy) + "/Bg/BtnAreaSubstory/BuySet/Text"),
            std::to_string(c.setPrice) + " ポイント");
        EXPECT_THAT(harness.labelText(std::string(kBuy) + "/Bg/Sub/Text"), ::testing::StartsWith("サブストーリー"));
        harness.tap(std::string(kBuy) + "/Bg/BtnAreaSubstory/" + c.button);
        settle();
        EXPECT_EQ(Util::getPoint(*game().save_data), 0);
        EXPECT_TRUE(owns(c.kind, c.id));
        // The story's entry and its purchased state must appear with the set and stay absent when
        // the item is bought alone.
        EXPECT_EQ(owns(c.kind, std::string("sss_") + c.id), c.asSet);
        EXPECT_EQ(game().save_data->WasSubStoryPurchased(c.story), c.asSet);
    }
    EXPECT_THAT(lines, Contains("Analytics: U_5_3:::Room_BuyItemWithSubStory:::item-pets-2"));
}

TEST_F(ItemPopUpsTest, TheInfoPopUpShowsAVisitingCharacterOrAFriendAndItsStoryLine)
{
    game().select_item_kbn = Const::SHOP_KBN_FRIEND;
    auto* info = openPopUp<U5_3_PupUpItem>(U5_3::current().item_pupup, *game().pop_up_layer, "info");
    // A visiting main character has no item row, so init5 gets nullopt and only the character's
    // number, here 2.
    info->init5(std::nullopt, "2", false);
    seconds(0.3);
    EXPECT_EQ(harness.labelText(std::string(kInfo) + "/Bg/Name"), StringTable::Instance().charaFullNames[2].GetString());
    EXPECT_EQ(harness.require(std::string(kInfo) + "/Bg/Image").need<Image>().sprite(), "Novel/Item/friends/Shop/hazuki");
    EXPECT_FALSE(shown(std::string(kInfo) + "/Bg/Info"));
    EXPECT_FALSE(shown(std::string(kInfo) + "/Bg/Story"));
    // The first pop-up has to be gone before the next one opens, as both are looked up under the
    // same kInfo path.
    tapAndSettle(std::string(kInfo) + "/Bg/Close");
    EXPECT_EQ(harness.require("PopUpLayer").childCount(), 0u);

    // The kind is switched from friend to pet before the second pop-up is created, in the same
    // order as in openPurchase.
    game().select_item_kbn = Const::SHOP_KBN_PET;
    info = openPopUp<U5_3_PupUpItem>(U5_3::current().item_pupup, *game().pop_up_layer, "info");
    info->init(row("ItemPet", "402"), 0, true);
    seconds(0.3);
    EXPECT_EQ(harness.labelText(std::string(kInfo) + "/Bg/Name"), "三毛猫");
    EXPECT_EQ(harness.require(std::string(kInfo) + "/Bg/Image").need<Image>().sprite(), "Novel/Item/item/pet/Shop/item-pets-2");
    EXPECT_TRUE(shown(std::string(kInfo) + "/Bg/Story"));
    EXPECT_THAT(harness.labelText(std::string(kInfo) + "/Bg/Sub/Text"), ::testing::StartsWith("サブストーリー"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}
}
