// The friend invitation from the real first start: who is offered, inviting and dismissing a
// main character and a friend (the owner stepping aside and back), buying a friend from its
// tile, and the visitor kept in the room after a restart.

#include "RoomGame.h"

#include "data/UtilPoint.h"
#include "platform/engine/Engine.h"
#include "room/U5_3_Item_One.h"
#include "room/UtilKisekae.h"

#include <gmock/gmock.h>

namespace qm {
namespace {

using ::testing::ElementsAre;
namespace Col = Util::KisekaeColumn;

constexpr char const* kContent = "U5_5/Item/Bg/List/Viewport/Content";
constexpr char const* kBuy = "PopUpLayer/U5_3_PopUpItem2";

// The tests drive the list by tapping tiles and then compare three things that must agree: the
// visitor in the saved record, the marked tile and the owner's position in the room.
class FriendTest : public testing::RoomGame {
protected:
    // Starts from home, because openRoom() taps the home menu, so a test that calls it again must
    // first walk back there. The ASSERT leaves this helper alone; the calling test runs on after a
    // failure.
    void openInvitation(int chara = 1)
    {
        openRoom(chara);
        tapAndSettle("U5_2/Menu/Handle");
        tapAndSettle("U5_2/Menu/Friend");
        ASSERT_TRUE(shown("U5_5"));
    }
    std::string tilePath(std::string_view id) { return kContent + ("/" + std::string(id)); }
    // Goes through pickTile(), which scrolls the list until the tile can be tapped and aims at its
    // Select picture if it has one.
    void tapTile(std::string_view id) { pickTile("U5_5/Item/Bg/List", tilePath(id)); }
    // Returns the tile names in child order, which the ElementsAre checks rely on. Tiles already
    // destroyed are passed over, since the content object may still list them.
    std::vector<std::string> tiles(bool marked_only = false)
    {
        std::vector<std::string> names;
        for (ObjectPtr const& tile : harness.require(kContent).children())
            if (!tile->destroyed() && (!marked_only || tile->need<U5_3_Item_One>().marked()))
                names.push_back(tile->name());
        return names;
    }
    // The owner stands at x 0 when alone and at 187 when a visitor shares the room.
    float hostX(std::string const& screen) { return harness.require(screen + "/Room/Chara").localPosition().x; }
    // Reads the saved record and not the screen; "non" stands for no visitor.
    std::string visitor(int chara = 1) { return outfit(chara)[Col::VISITOR]; }
};

TEST_F(FriendTest, TheListOffersNobodyTheOtherSevenAndTheFriendsNotYetVisited)
{
    for (int gengo : {0, 1}) {
        SCOPED_TRACE(gengo);
        setLanguage(gengo);
        openInvitation(3);
        EXPECT_FALSE(shown("TopMenu"));
        EXPECT_EQ(harness.require("U5_5/Item").localPosition().x, 255) << "the list is always open";
        // Tokiwa's room: never Tokiwa herself; the friends are for sale, free or not.
        EXPECT_THAT(tiles(), ElementsAre("non", "1", "2", "4", "5", "6", "7", "8", "501", "502", "503", "504", "505"));
        // With nobody invited the "non" tile carries the mark, so the list has one marked tile
        // even then.
        EXPECT_THAT(tiles(true), ElementsAre("non"));
        EXPECT_EQ(harness.labelText(tilePath("1") + "/Text"), gengo == 0 ? "白峰 柚月" : "Yuzuki Shiramine");
        EXPECT_FALSE(shown(tilePath("1") + "/Info"));
        EXPECT_FALSE(shown(tilePath("1") + "/UnBuy"));
        EXPECT_TRUE(shown(tilePath("501") + "/UnBuy"));
        EXPECT_EQ(harness.labelText(tilePath("501") + "/UnBuy/Text"), gengo == 0 ? "未訪問" : "No visit");
        EXPECT_EQ(harness.labelText(tilePath("501") + "/Text"), gengo == 0 ? "小町" : "Komachi");
        // Three back keys undo the way in: invitation to room, room to character list, list to
        // home. The second language's openInvitation() needs home on the screen.
        harness.key(Key::Escape);
        seconds(0.8);
        ASSERT_TRUE(shown("U5_2"));
        harness.key(Key::Escape);
        seconds(0.6);
        harness.key(Key::Escape);
        seconds(0.6);
        ASSERT_TRUE(shown("U1"));
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(FriendTest, AVisitorIsInvitedAndDismissedByATapAndTheOwnerStepsAsideAndBack)
{
    // The friend has to be owned before the list is opened and tapped; a tap on one not owned
    // opens the purchase pop-up and invites nobody.
    ASSERT_GE(game().save_data->addShopItem(0, Const::SHOP_KBN_FRIEND, "502", false), 0);
    openInvitation();
    struct Case {
        char const* tile;
        char const* shown;  // the display of the visitor
    };
    // Main characters and friends are drawn by different objects, so one case of each covers both
    // displays.
    for (Case const& c : {Case{"2", "U5_5/Room/Guest"}, Case{"502", "U5_5/Room/Friend"}}) {
        SCOPED_TRACE(c.tile);
        tapTile(c.tile);
        EXPECT_EQ(visitor(), c.tile);
        EXPECT_EQ(hostX("U5_5"), 187);
        EXPECT_TRUE(shown(c.shown));
        EXPECT_THAT(tiles(true), ElementsAre(c.tile));
        // The visitor's own tile again: it leaves, and nobody is marked.
        tapTile(c.tile);
        EXPECT_EQ(visitor(), "non");
        EXPECT_EQ(hostX("U5_5"), 0);
        EXPECT_FALSE(shown(c.shown));
        EXPECT_THAT(tiles(true), ElementsAre("non"));
    }
    EXPECT_EQ(picture("U5_5/Room/Friend"), "hidden");
    // One visitor replaces another; the nothing tile sends it away.
    tapTile("2");
    // No dismissal in between: the record holds a single visitor, so "502" overwrites "2", and the
    // Guest display has to go dark as the Friend display lights up.
    tapTile("502");
    EXPECT_EQ(visitor(), "502");
    EXPECT_FALSE(shown("U5_5/Room/Guest"));
    EXPECT_EQ(picture("U5_5/Room/Friend"), "Novel/Item/friends/sub-kon-b");
    EXPECT_EQ(harness.require("U5_5/Room/Friend").size(), (Vec2{750, 1334}));
    tapTile("non");
    EXPECT_EQ(visitor(), "non");
    EXPECT_EQ(hostX("U5_5"), 0);
}

TEST_F(FriendTest, TheVisitorStaysInTheRoomAfterARestartInItsOwnOutfit)
{
    // Changes the visitor's own record, not the host's. The hidden Outer_f further down shows that
    // the guest is dressed from record 5.
    outfit(5)[Col::OUTER] = "non";
    openInvitation();
    tapTile("5");
    tapAndSettle("U5_5/Back");
    ASSERT_TRUE(shown("U5_2"));
    EXPECT_EQ(hostX("U5_2"), 187);
    EXPECT_EQ(picture("U5_2/Room/Guest/Body"), "Novel/Item/body/body_raizo");
    EXPECT_EQ(picture("U5_2/Room/Guest/Outer_f"), "hidden");

    restart();
    EXPECT_EQ(visitor(), "5");
    openRoom(1);
    EXPECT_EQ(hostX("U5_2"), 187);
    EXPECT_EQ(picture("U5_2/Room/Guest/Body"), "Novel/Item/body/body_raizo");
    // The other editors lead here directly.
    tapAndSettle("U5_2/Menu/Handle");
    tapAndSettle("U5_2/Menu/Kigae");
    tapAndSettle("U5_3/GoTomodachi");
    ASSERT_TRUE(shown("U5_5"));
    EXPECT_THAT(tiles(true), ElementsAre("5"));
    tapAndSettle("U5_5/GoKisekae");
    EXPECT_TRUE(shown("U5_3"));
}


TEST_F(FriendTest, AFriendIsBoughtFromItsTileAndThenInvitedByATap)
{
    // Exactly the price: 200 - 200 leaves the 0 points expected after the purchase.
    game().save_data->point_free = 200;
    openInvitation();
    tapTile("501");  // Komachi, 200 points
    seconds(0.3);
    ASSERT_TRUE(shown(kBuy));
    EXPECT_EQ(visitor(), "non") << "a friend not owned does not visit";
    harness.tap(std::string(kBuy) + "/Bg/BtnArea/Buy");
    // The purchase takes a number of frames to finish, so frames run until the pop-up is gone, at
    // most 600. Running out is no failure here; the checks below then judge the state.
    for (int i = 0; i < 600 && harness.engine().find(kBuy); ++i)
        frame();
    EXPECT_EQ(Util::getPoint(*game().save_data), 0);
    EXPECT_THAT(game().save_data->shop_friend, ::testing::Contains("501"));
    EXPECT_FALSE(shown(tilePath("501") + "/UnBuy"));
    // The same tap that opened the pop-up now invites, because the friend is in the record.
    tapTile("501");
    EXPECT_EQ(visitor(), "501");
    EXPECT_EQ(hostX("U5_5"), 187);
}

}
}
