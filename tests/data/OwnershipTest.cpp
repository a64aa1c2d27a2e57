/*
 * Tests what the player owns or has marked in a SaveData record: points, shop items, side stories,
 * releases, bookmarks and favourites. Each test starts from a freshly initialised record over
 * memory stores, sets fields or calls methods on it, and then reads the result from the fields,
 * the return values or the store. Messages and analytics events are checked through the lists that
 * the fixture collects.
 */
#include "content/Const.h"
#include "data/UtilPoint.h"
#include "SaveFixture.h"

#include <gmock/gmock.h>

#include <climits>

namespace qm {
namespace {

using testing::SaveFixture;
using ::testing::ElementsAre;

class Ownership : public SaveFixture {
protected:
    // The stores are empty at this point, so init leaves the record at its defaults.
    void SetUp() override { restart().init(); }
};

TEST_F(Ownership, SpendingOrderAndBalances)
{
    struct Case {
        int free, buy, amount;
        bool spent;
        int free_after, buy_after;
    };
    // Bought points go first and free points cover the rest: 100 free and 10 bought less 30 leaves
    // 80 and 0. A negative balance counts as zero and is stored as zero even when the spending is
    // refused, as -4 and -4 less 1 shows. The sum may exceed an int: INT_MAX free and 1 bought
    // less INT_MAX leaves 1 free. A negative amount is refused and changes nothing.
    Case const cases[] = {
        {100, 10, 30, true, 80, 0},
        {0, 50, 50, true, 0, 0},
        {0, 50, 51, false, 0, 50},
        {20, -5, 10, true, 10, 0},
        {-4, 30, 10, true, 0, 20},
        {-4, -4, 0, true, 0, 0},
        {-4, -4, 1, false, 0, 0},
        {5, 5, -1, false, 5, 5},
        {INT_MAX, INT_MAX, INT_MAX, true, INT_MAX, 0},
        {INT_MAX, 1, INT_MAX, true, 1, 0},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.free << " + " << c.buy << " - " << c.amount);
        save->point_free = c.free;
        save->point_buy = c.buy;
        EXPECT_EQ(Util::delPoint(*save, c.amount), c.spent);
        EXPECT_EQ(save->point_free, c.free_after);
        EXPECT_EQ(save->point_buy, c.buy_after);
    }
}

TEST_F(Ownership, BalanceHoldsAtTheLimits)
{
    save->point_free = INT_MAX;
    save->point_buy = INT_MAX;
    // The total stops at the limits of int instead of wrapping. Negative balances are not raised
    // to zero here, unlike in delPoint, so the total can be INT_MIN and even a price of 0 is then
    // not covered.
    EXPECT_EQ(Util::getPoint(*save), INT_MAX);
    EXPECT_TRUE(Util::isPoint(*save, INT_MAX));
    save->point_free = INT_MIN;
    save->point_buy = -1;
    EXPECT_EQ(Util::getPoint(*save), INT_MIN);
    EXPECT_FALSE(Util::isPoint(*save, 0));
    save->point_free = 30;
    save->point_buy = 20;
    EXPECT_EQ(Util::getPoint(*save), 50);
    EXPECT_TRUE(Util::isPoint(*save, 50));
    EXPECT_FALSE(Util::isPoint(*save, 51));
}

TEST_F(Ownership, ItemsAreRecordedOnceFromTheFront)
{
    // The return value is the slot. Adding the same id again returns the slot it already has and
    // takes no new one.
    EXPECT_EQ(save->addShopItem(Const::CHAR_ID_TOKIWA, Const::SHOP_KBN_TOPS, "302", false), 0);
    EXPECT_EQ(save->addShopItem(Const::CHAR_ID_TOKIWA, Const::SHOP_KBN_TOPS, "302", false), 0);
    // The last argument marks a set, which is stored with the prefix "sss_". The set "501" and the
    // single item "501" are therefore different entries and fill slots 0 and 1.
    EXPECT_EQ(save->addShopItem(Const::CHAR_ID_TOKIWA, Const::SHOP_KBN_SETUP, "501", true), 0);
    EXPECT_EQ(save->addShopItem(Const::CHAR_ID_TOKIWA, Const::SHOP_KBN_SETUP, "501", false), 1);
    // The kind is itself the row index in a character's grid, with 50 slots in each row.
    EXPECT_THAT(std::vector(save->shop_tokiwa[15].begin(), save->shop_tokiwa[15].begin() + 3),
        ElementsAre("sss_501", "501", ""));
    EXPECT_EQ(save->shop_tokiwa[1][0], "302");
    EXPECT_EQ(save->shop_tokiwa[1][1], "");

    // Shared room kinds ignore the character.
    EXPECT_EQ(save->addShopItem(99, Const::SHOP_KBN_INTERIOR, "cake-1", true), 0);
    EXPECT_EQ(save->addShopItem(1, Const::SHOP_KBN_INTERIOR, "cake-1", false), 1);
    EXPECT_EQ(save->addShopItem(1, Const::SHOP_KBN_FRIEND, "f1", false), 0);
    EXPECT_THAT(std::vector(save->shop_interior.begin(), save->shop_interior.begin() + 2), ElementsAre("sss_cake-1", "cake-1"));
    EXPECT_EQ(save->shop_friend[0], "f1");
}

TEST_F(Ownership, FullRowsAndUnknownKindsOrCharactersRecordNothing)
{
    // Fills one character row of 50 and one shared list of 100. Each new id has to land in the
    // next free slot, or the test stops.
    for (int slot = 0; slot < 50; ++slot)
        ASSERT_EQ(save->addShopItem(8, Const::SHOP_KBN_FACE, "face-" + std::to_string(slot), false), slot);
    for (int slot = 0; slot < 100; ++slot)
        ASSERT_EQ(save->addShopItem(0, Const::SHOP_KBN_PET, "pet-" + std::to_string(slot), false), slot);
    auto const before = *save;

    struct Case {
        int character, kind;
    };
    // The first two cases meet a full row and a full list. The others give a kind without a list
    // or a character outside 1 to 8, and must return -1 instead of indexing past a grid.
    for (auto const c : {Case{8, Const::SHOP_KBN_FACE}, Case{1, Const::SHOP_KBN_PET}, Case{1, Const::SHOP_KBN_ROOM},
             Case{1, 10}, Case{1, 13}, Case{1, 16}, Case{1, -1}, Case{0, 0}, Case{9, 1}, Case{-1, 15}}) {
        EXPECT_EQ(save->addShopItem(c.character, c.kind, "new", false), -1) << c.character << "/" << c.kind;
    }
    EXPECT_EQ(save->shop_kyoma, before.shop_kyoma);
    EXPECT_EQ(save->shop_pet, before.shop_pet);
    // A full row still finds an id that it holds, so the search for a match must not depend on a
    // free slot.
    EXPECT_EQ(save->addShopItem(8, Const::SHOP_KBN_FACE, "face-49", false), 49);
}

TEST_F(Ownership, AnIdHoldingASeparatorIsRefusedAndTheRecordStaysWhole)
{
    struct Case {
        int character, kind;
        char const* id;
        bool set;
    };
    // Saved text closes cells with a comma, rows with a semicolon and groups with an exclamation
    // mark. An id holding one of these would be split on the next load, so each is refused, even
    // "!" in a flat list that has no groups.
    for (auto const c : {Case{1, Const::SHOP_KBN_TOPS, "20,2", false}, Case{2, Const::SHOP_KBN_SETUP, "50;1", true},
             Case{0, Const::SHOP_KBN_INTERIOR, "cake!1", false}, Case{0, Const::SHOP_KBN_FRIEND, ",", false}}) {
        SCOPED_TRACE(c.id);
        // Cleared for each case, because exactly one message naming this id is expected.
        errors.clear();
        EXPECT_EQ(save->addShopItem(c.character, c.kind, c.id, c.set), -1);
        EXPECT_THAT(errors, ElementsAre(::testing::HasSubstr(c.id)));
    }
    // Saving and loading again must give the same text, and no ".damaged" copy may appear, which
    // shows that the refused ids left the lists in their proper shape.
    save->saveAll();
    auto const written = store.values();
    restart().init();
    EXPECT_EQ(store.values(), written);
    EXPECT_EQ(save->shop_yuzuki[Const::SHOP_KBN_TOPS][0], "");
    EXPECT_EQ(save->shop_interior[0], "");
    EXPECT_FALSE(store.has("shop_interior.damaged"));
}

TEST_F(Ownership, SideStoriesOfEachPair)
{
    struct Case {
        std::string_view id;
        // A pointer to member lets one loop check the four lists, each in its own field of the
        // record.
        StringList SaveData::*list;
        size_t entry;
    };
    Case const cases[] = {
        {"kashi_sub_003", &SaveData::kashi_sub, 3},
        {"tosyo_sub_010", &SaveData::tosyo_sub, 10},
        {"kami_sub_004", &SaveData::kami_sub, 4},
        {"shitate_sub_099", &SaveData::shitate_sub, 99},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_FALSE(save->WasSubStoryPurchased(c.id));
        // Emptying the store first means that a key found afterwards was written by addSubStory.
        // The key of the first pair is checked for every case because the whole record is saved,
        // not just the changed list.
        store.deleteAll();
        save->addSubStory(c.id);
        EXPECT_EQ(((*save).*c.list)[c.entry], "1");
        EXPECT_TRUE(save->WasSubStoryPurchased(c.id));
        EXPECT_TRUE(store.has("kashi_sub"));
    }
    // Blanks before the id or inside its number are tolerated, so "kashi_sub_ 3" finds entry 3 set
    // above. A number that cannot be read, or 100 in a list with entries 0 to 99, counts as not
    // purchased. Entry 0 is on from the start.
    EXPECT_TRUE(save->WasSubStoryPurchased(" kami_sub_004"));
    EXPECT_TRUE(save->WasSubStoryPurchased("kashi_sub_ 3"));
    EXPECT_FALSE(save->WasSubStoryPurchased("kami_sub_005"));
    EXPECT_FALSE(save->WasSubStoryPurchased("kami_sub_xyz"));
    EXPECT_FALSE(save->WasSubStoryPurchased("kami_sub_100"));
    EXPECT_TRUE(save->WasSubStoryPurchased("kami_sub_000"));

    auto const before = *save;
    store.deleteAll();
    // An unknown pair and a number past the end leave the lists alone, yet the record is still
    // saved.
    save->addSubStory("detective_sub_004");
    save->addSubStory("kami_sub_250");
    EXPECT_EQ(save->kami_sub, before.kami_sub);
    EXPECT_TRUE(store.has("kashi_sub"));
    EXPECT_FALSE(save->WasSubStoryPurchased("detective_sub_004"));

    EXPECT_EQ(Util::getIdToSubItemList(*save, "shitate_sub_001"), &save->shitate_sub);
    EXPECT_EQ(Util::getIdToSubItemList(*save, "tosyo_sub_001"), &save->tosyo_sub);
    EXPECT_EQ(Util::getIdToSubItemList(*save, "library_main_001"), nullptr);
}

TEST_F(Ownership, OwnershipTestsOfReleasesAndSearchResults)
{
    // The blanks around this id must not keep it from matching "205" in the checks below.
    save->addShopItem(Const::CHAR_ID_RAIZO, Const::SHOP_KBN_SHOES, " 205 ", false);
    save->addShopItem(0, Const::SHOP_KBN_KABEGAMI, "121", false);
    StrItem const shoes{.ID = "205", .PARA1 = "シューズ"};
    StrItem const wallpaper{.ID = "121", .PARA1 = "壁紙"};
    StrItem const other{.ID = "206", .PARA1 = "シューズ"};

    struct Case {
        std::string_view what;
        ItemReleaseData entry;
        bool owned;
    };
    // Most refused entries differ from an owned one in a single value: the owner, the kind, the
    // item or the id. Kind 40 must give false without reading past the rows. Owner -1 stands for
    // the shared room lists, and 0 is not accepted in its place.
    Case const releases[] = {
        {"owned shoes", {.type = 3, .owner_id = 5, .id = "205", .item = shoes}, true},
        {"other character", {.type = 3, .owner_id = 6, .id = "205", .item = shoes}, false},
        {"other kind", {.type = 2, .owner_id = 5, .id = "205", .item = shoes}, false},
        {"no row", {.type = 3, .owner_id = 5, .id = "205"}, false},
        {"not owned", {.type = 3, .owner_id = 5, .id = "206", .item = other}, false},
        {"kind out of range", {.type = 40, .owner_id = 5, .id = "205", .item = shoes}, false},
        {"room item", {.type = 7, .owner_id = -1, .id = "121", .item = wallpaper}, true},
        {"room item of a wrong kind", {.type = 8, .owner_id = -1, .id = "121", .item = wallpaper}, false},
        {"owner zero", {.type = 7, .owner_id = 0, .id = "121", .item = wallpaper}, false},
    };
    for (auto const& c : releases)
        EXPECT_EQ(save->WasItemPurchased(c.entry), c.owned) << c.what;
    // These indices point into the table above, at the room item and the owned shoes, so
    // reordering it breaks them.
    EXPECT_TRUE(save->WasRoomItemPurchased(releases[6].entry));
    EXPECT_FALSE(save->WasRoomItemPurchased(releases[0].entry));

    // A search result is built from just the item and its owner, without a kind number. The room
    // check disregards the owner: wallpaper passes with owner 3, while shoes fail even with owner
    // -1.
    EXPECT_TRUE(save->WasItemPurchased(HitStrItem{.item = shoes, .owner_id = 5}));
    EXPECT_FALSE(save->WasItemPurchased(HitStrItem{.item = other, .owner_id = 5}));
    EXPECT_TRUE(save->WasItemPurchased(HitStrItem{.item = wallpaper, .owner_id = -1}));
    EXPECT_TRUE(save->WasRoomItemPurchased(HitStrItem{.item = wallpaper, .owner_id = 3}));
    EXPECT_FALSE(save->WasRoomItemPurchased(HitStrItem{.item = shoes, .owner_id = -1}));
}

TEST_F(Ownership, ReleaseConditionsAndUnlockList)
{
    // A blank condition is always met, and the ideographic space counts as blank. A side story
    // that the fresh record does not hold is not met.
    EXPECT_TRUE(save->checkKaihou("x", ""));
    EXPECT_TRUE(save->checkKaihou("x", " \t\u3000"));
    EXPECT_FALSE(save->checkKaihou("x", "kashi_sub_003"));
    save->addRelease("a");
    save->addRelease("b");
    save->addRelease("a");
    EXPECT_THAT(save->kaihou_item, ElementsAre("a", "b"));
    save->saveAll();
    // The unlock list lives in memory alone, so saveAll must not write a key for it.
    EXPECT_FALSE(store.has("kaihou_item"));
}

TEST_F(Ownership, BookmarksAndFavouritesWithTheirEvent)
{
    // Set beforehand to show that advSave fills the first four cells and leaves the fifth as it
    // was.
    save->adv_save[2][4] = 7;
    save->advSave(2, 3, 1, 2, 5);
    EXPECT_THAT(save->adv_save[2], ElementsAre(3, 1, 2, 5, 7));
    // Slots 5 and -1 lie just outside the five bookmarks and must be ignored.
    save->advSave(5, 1, 1, 1, 1);
    save->advSave(-1, 1, 1, 1, 1);

    save->advOkini(0, 2, Const::STORY_KBN_MAIN, 3, 2, Const::STORY_KBN_MAIN);
    save->advOkini(9, 4, Const::STORY_KBN_SUB, 12, 1, Const::STORY_KBN_MAIN);
    save->advOkini(10, 4, Const::STORY_KBN_SUB, 12, 1, Const::STORY_KBN_MAIN);
    // A favourite keeps the pair, the story kind and the number after it, but not the fifth
    // argument. Slot 10 is past the ten favourites, so three calls give two events.
    EXPECT_THAT(save->adv_okini[0], ElementsAre(2, 1, 3));
    EXPECT_THAT(save->adv_okini[9], ElementsAre(4, 2, 12));
    EXPECT_THAT(events, ElementsAre(testing::Event{"U_9_1", "FavoriteStory_Save", "library_main_013"},
                            testing::Event{"U_9_1", "FavoriteStory_Save", "shitate_sub_012"}));
}

}
}
