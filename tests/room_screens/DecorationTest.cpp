// The decoration editor from the real first start: wallpaper and large items by one tap, the
// placement of small pets and table interiors (taps on the slots, dragging slots onto each
// other with mouse and touch, the middle interior slot excluding the outer two, confirm and
// cancel), buying from a tile, and the record kept after a restart.

#include "RoomGame.h"

#include "data/UtilPoint.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/media/Resources.h"
#include "room/U5_3_Item_One.h"
#include "room/U5_4.h"
#include "room/UtilKisekae.h"

#include <gmock/gmock.h>

namespace qm {
namespace {

using ::testing::ElementsAre;
namespace Col = Util::KisekaeColumn;

constexpr char const* kContent = "U5_4/Item/Bg/Area/List/Viewport/Content";
constexpr char const* kStage = "U5_4/Room/";
constexpr char const* kBuy = "PopUpLayer/U5_3_PopUpItem2";
constexpr int64_t kMouse = -1;
constexpr int64_t kFinger = 7;

class DecorationTest : public testing::RoomGame {
protected:
    // Items of the shared room lists the player owns before opening the editor.
    void own(int kind, std::vector<std::string> const& ids)
    {
        for (std::string const& id : ids)
            ASSERT_GE(game().save_data->addShopItem(0, kind, id, false), 0);
    }
    // Home, Yuzuki's room, the menu, the decoration editor; from the room (its menu stays
    // open) only the last step.
    void openEditor()
    {
        if (!shown("U5_2")) {
            openRoom(1);
            tapAndSettle("U5_2/Menu/Handle");
        }
        tapAndSettle("U5_2/Menu/Moyou");
        ASSERT_TRUE(shown("U5_4"));
    }
    void showKind(int kind) { tapAndSettle("U5_4/Menu/Kind" + std::to_string(kind)); }
    std::string tilePath(std::string_view id) { return kContent + ("/" + std::string(id)); }
    void tapTile(std::string_view id) { pickTile("U5_4/Item/Bg/Area/List", tilePath(id)); }
    std::vector<std::string> marked()
    {
        std::vector<std::string> names;
        for (ObjectPtr const& tile : harness.require(kContent).children())
            if (!tile->destroyed() && tile->need<U5_3_Item_One>().marked())
                names.push_back(tile->name());
        return names;
    }
    std::string column(int col) { return outfit(1)[static_cast<size_t>(col)]; }
    std::string marker(int slot) { return std::string(slot < 3 ? "U5_4/PetSlots/" : "U5_4/InteriorSlots/") + std::to_string(slot); }
    void tapSlot(int slot)
    {
        harness.tap(marker(slot));
        frame();
    }
    Vec2 centre(std::string const& path) { return harness.engine().pointer().tapPoint(harness.require(path)); }
    // A press on one slot's marker, moved in steps to another's, released there (or cancelled).
    void dragSlot(int from, int to, int64_t pointer, bool cancel = false)
    {
        Vec2 const start = centre(marker(from));
        Vec2 const end = centre(marker(to));
        // By way of a point above the slots, so that a drag back onto its own slot is a drag.
        Vec2 const via = (start + end) * 0.5f + Vec2{0, 150};
        harness.pointer(PointerEvent::Kind::Down, start, pointer);
        frame();
        for (int i = 1; i <= 6; ++i) {
            float const t = static_cast<float>(i) / 6;
            harness.pointer(PointerEvent::Kind::Move, t <= 0.5f ? start + (via - start) * (t * 2) : via + (end - via) * (t * 2 - 1), pointer);
            frame();
        }
        harness.pointer(cancel ? PointerEvent::Kind::Cancel : PointerEvent::Kind::Up, end, pointer);
        frame();
    }
    Vec2 slotPosition(int slot)
    {
        std::string const path = kStage + std::string(slot < 3 ? "ItemS/" : "ItemT/") + std::to_string(slot);
        return harness.require(path).localPosition();
    }
    bool placing() { return shown("U5_4/PetSlots") || shown("U5_4/InteriorSlots"); }
};

TEST_F(DecorationTest, TheEditorOpensFromTheRoomAndLeadsToTheOtherEditorsAndBack)
{
    openEditor();
    EXPECT_FALSE(shown("TopMenu")) << "the editors show no header";
    EXPECT_EQ(picture(std::string(kStage) + "Chara/Body"), "Novel/Item/body/body_yuzuki");
    EXPECT_FALSE(shown(std::string(kStage) + "Guest"));
    // The list of a kind, the size help for pets and interiors only, and the kinds again.
    showKind(7);
    EXPECT_EQ(harness.require("U5_4/Item").localPosition().x, 255);
    EXPECT_FALSE(shown("U5_4/Item/Bg/About"));
    EXPECT_EQ(harness.labelText("U5_4/Item/Bg/Text"), "壁紙");
    showKind(9);
    ASSERT_TRUE(shown("U5_4/Item/Bg/About"));
    tapAndSettle("U5_4/Item/Bg/About");
    ASSERT_TRUE(shown("PopUpLayer/U5_AboutSize"));
    harness.key(Key::Escape);
    seconds(0.6);
    EXPECT_FALSE(harness.engine().find("PopUpLayer/U5_AboutSize"));
    tapAndSettle("U5_4/Item/Bg/Close");
    EXPECT_EQ(harness.require("U5_4/Menu").localPosition().y, U5_4::kMenuShownY);

    struct Case {
        char const* button;
        char const* to;
        char const* back;  // the way back to the decoration editor from there
    };
    for (Case const& c : {Case{"U5_4/GoKisekae", "U5_3", "U5_3/GoMoyou"},
                          Case{"U5_4/GoTomodachi", "U5_5", "U5_5/GoMoyou"}}) {
        SCOPED_TRACE(c.button);
        tapAndSettle(c.button);
        EXPECT_TRUE(shown(c.to));
        EXPECT_FALSE(shown("U5_4"));
        tapAndSettle(c.back);
        ASSERT_TRUE(shown("U5_4"));
    }
    harness.key(Key::Escape);
    seconds(0.6);
    EXPECT_TRUE(shown("U5_2"));
    EXPECT_FALSE(shown("U5_4"));
    tapAndSettle("U5_2/Menu/Moyou");
    tapAndSettle("U5_4/Top/Back");
    EXPECT_TRUE(shown("U5_2"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(DecorationTest, AWallpaperAndALargeItemGoInByOneTapAndStayAfterARestart)
{
    own(Const::SHOP_KBN_KABEGAMI, {"111"});
    own(Const::SHOP_KBN_INTERIOR, {"604"});
    own(Const::SHOP_KBN_PET, {"404"});
    openEditor();
    showKind(7);
    // The free plaster wall is owned on the first show and worn from the first start.
    EXPECT_THAT(marked(), ElementsAre("119"));
    tapTile("111");
    EXPECT_EQ(column(Col::KABEGAMI), "111");
    EXPECT_THAT(marked(), ElementsAre("111"));
    RawImage& bg = harness.require(std::string(kStage) + "Bg").need<RawImage>();
    EXPECT_EQ(bg.texture, harness.engine().resources().texture("Novel/Texture/BG/bg-1"));

    // A large interior, then a large pet in its place, then the pet taken out.
    tapAndSettle("U5_4/Item/Bg/Close");
    showKind(8);
    tapTile("604");
    EXPECT_EQ(column(Col::ITEM_L), "I604");
    EXPECT_EQ(picture(std::string(kStage) + "ItemL"), "Novel/Item/item/interior/item-sofa-1-b");
    EXPECT_THAT(marked(), ElementsAre("604"));
    EXPECT_FALSE(placing()) << "a large item needs no placement";
    tapAndSettle("U5_4/Item/Bg/Close");
    showKind(9);
    tapTile("404");
    EXPECT_EQ(column(Col::ITEM_L), "P404");
    EXPECT_EQ(picture(std::string(kStage) + "ItemL"), "Novel/Item/item/pet/item-pets-4-b");
    tapTile("404");
    EXPECT_EQ(column(Col::ITEM_L), "non");
    EXPECT_EQ(picture(std::string(kStage) + "ItemL"), "hidden");
    tapTile("404");
    harness.tap("U5_4/Top/Back");
    seconds(0.8);
    ASSERT_TRUE(shown("U5_2"));
    EXPECT_EQ(picture("U5_2/Room/ItemL"), "Novel/Item/item/pet/item-pets-4-b");

    restart();
    EXPECT_EQ(column(Col::KABEGAMI), "111");
    EXPECT_EQ(column(Col::ITEM_L), "P404");
    openRoom(1);
    EXPECT_EQ(harness.require("U5_2/Room/Bg").need<RawImage>().texture, harness.engine().resources().texture("Novel/Texture/BG/bg-1"));
    EXPECT_EQ(picture("U5_2/Room/ItemL"), "Novel/Item/item/pet/item-pets-4-b");
}

TEST_F(DecorationTest, ASmallPetIsPlacedInTheSlotTappedAndConfirmed)
{
    openEditor();
    showKind(9);
    for (int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(slot);
        tapTile("401");  // the free kitten, size S
        ASSERT_TRUE(shown("U5_4/PetSlots"));
        EXPECT_TRUE(shown("U5_4/PetButtons/Ok"));
        for (char const* hidden : {"U5_4/Item", "U5_4/Top/Back", "U5_4/GoKisekae", "U5_4/GoTomodachi", "U5_4/InteriorSlots"})
            EXPECT_FALSE(shown(hidden)) << hidden;
        tapSlot(slot);
        std::string const placed = Util::getAccessoriesStr(slot, column(Col::ITEM_SLOTS));
        EXPECT_EQ(placed, "P401");
        EXPECT_EQ(picture(std::string(kStage) + "ItemS/" + std::to_string(slot)), "Novel/Item/item/pet/item-pets-1-b");
        tapAndSettle("U5_4/PetButtons/Ok");
        EXPECT_FALSE(placing());
        EXPECT_TRUE(shown("U5_4/Top/Back"));
        EXPECT_THAT(marked(), ElementsAre("401"));
        // Tapping the placed pet's tile takes it out of the room at once.
        tapTile("401");
        EXPECT_EQ(column(Col::ITEM_SLOTS), "non.non.non.non.non.non");
        EXPECT_FALSE(placing());
        EXPECT_THAT(marked(), ElementsAre());
    }
}

TEST_F(DecorationTest, ASecondTapMovesThePetAndGivesTheFirstSlotBackATapOnItsOwnSlotWithdrawsIt)
{
    own(Const::SHOP_KBN_PET, {"403"});
    outfit(1)[Col::ITEM_SLOTS] = "P403.non.non.non.non.non";
    openEditor();
    showKind(9);
    tapTile("401");
    tapSlot(0);
    EXPECT_EQ(column(Col::ITEM_SLOTS), "P401.non.non.non.non.non");
    tapSlot(1);
    EXPECT_EQ(column(Col::ITEM_SLOTS), "P403.P401.non.non.non.non");
    tapSlot(1);
    EXPECT_EQ(column(Col::ITEM_SLOTS), "P403.non.non.non.non.non");
    // A press that moves 10 units or more (and comes back) is no tap.
    Vec2 const at = centre(marker(2));
    harness.pointer(PointerEvent::Kind::Down, at);
    frame();
    harness.pointer(PointerEvent::Kind::Move, at + Vec2{8, 6});
    frame();
    harness.pointer(PointerEvent::Kind::Up, at + Vec2{8, 6});
    frame();
    EXPECT_EQ(column(Col::ITEM_SLOTS), "P403.non.non.non.non.non");
}

TEST_F(DecorationTest, DraggingASlotOntoAnotherSwapsThemWithMouseAndTouchAlike)
{
    own(Const::SHOP_KBN_PET, {"403"});
    for (int64_t pointer : {kMouse, kFinger}) {
        SCOPED_TRACE(pointer);
        outfit(1)[Col::ITEM_SLOTS] = "P403.non.non.non.non.non";
        openEditor();
        showKind(9);
        tapTile("401");
        tapSlot(1);
        ASSERT_EQ(column(Col::ITEM_SLOTS), "P403.P401.non.non.non.non");
        Vec2 const home0 = slotPosition(0);
        Vec2 const home2 = slotPosition(2);
        dragSlot(0, 2, pointer);
        EXPECT_EQ(column(Col::ITEM_SLOTS), "non.P401.P403.non.non.non");
        EXPECT_EQ(picture(std::string(kStage) + "ItemS/2"), "Novel/Item/item/pet/item-pets-3-b");
        EXPECT_EQ(slotPosition(0), home0) << "the slots go back to their places";
        EXPECT_EQ(slotPosition(2), home2);
        // The placed kitten, dragged, keeps its base: a tap on another slot moves it there.
        dragSlot(1, 0, pointer);
        EXPECT_EQ(column(Col::ITEM_SLOTS), "P401.non.P403.non.non.non");
        tapSlot(1);
        EXPECT_EQ(column(Col::ITEM_SLOTS), "non.P401.P403.non.non.non");
        // A drop on its own slot changes nothing.
        dragSlot(2, 2, pointer);
        EXPECT_EQ(column(Col::ITEM_SLOTS), "non.P401.P403.non.non.non");
        // A drag taken away by the window losing focus leaves the slots as they were.
        dragSlot(2, 0, pointer, true);
        EXPECT_EQ(column(Col::ITEM_SLOTS), "non.P401.P403.non.non.non");
        EXPECT_EQ(slotPosition(2), home2);
        tapAndSettle("U5_4/PetButtons/Ok");
        EXPECT_EQ(column(Col::ITEM_SLOTS), "non.P401.P403.non.non.non");
        EXPECT_THAT(marked(), ElementsAre("403", "401")) << "owned in the order bought";
        tapAndSettle("U5_4/Top/Back");
    }
}

TEST_F(DecorationTest, TheMiddleInteriorSlotAndTheOuterTwoExcludeEachOther)
{
    own(Const::SHOP_KBN_INTERIOR, {"606", "607"});
    struct Case {
        char const* before;
        int slot;
        char const* after;
    };
    for (Case const& c : {
             Case{"non.non.non.T606.non.T607", 4, "non.non.non.non.T603.non"},
             Case{"non.non.non.T606.non.T607", 3, "non.non.non.T603.non.T607"},
             Case{"non.non.non.non.T606.non", 5, "non.non.non.non.non.T603"},
             Case{"non.non.non.non.T606.non", 3, "non.non.non.T603.non.non"},
         }) {
        SCOPED_TRACE(std::string(c.before) + " slot " + std::to_string(c.slot));
        outfit(1)[Col::ITEM_SLOTS] = c.before;
        openEditor();
        showKind(8);
        tapTile("603");  // the free tart, size T
        ASSERT_TRUE(shown("U5_4/InteriorSlots"));
        EXPECT_FALSE(shown("U5_4/PetSlots"));
        tapSlot(c.slot);
        EXPECT_EQ(column(Col::ITEM_SLOTS), c.after);
        // The back key cancels the placement: the slots as they were committed.
        harness.key(Key::Escape);
        frame();
        EXPECT_FALSE(placing());
        EXPECT_TRUE(shown("U5_4"));
        EXPECT_EQ(column(Col::ITEM_SLOTS), c.before);
        tapAndSettle("U5_4/Top/Back");
    }
}

TEST_F(DecorationTest, DraggingInteriorsKeepsWhatTheMiddleSlotHidAndCancelRestoresTheCommittedRoom)
{
    own(Const::SHOP_KBN_INTERIOR, {"604", "606", "607", "610"});
    outfit(1)[Col::ITEM_SLOTS] = "non.non.non.T606.non.T607";
    outfit(1)[Col::ITEM_L] = "I604";
    openEditor();
    showKind(8);
    tapTile("603");
    tapSlot(4);
    ASSERT_EQ(column(Col::ITEM_SLOTS), "non.non.non.non.T603.non");
    // The tart dragged from the middle to the left: the lamp and the palm come back beside it.
    dragSlot(4, 3, kFinger);
    EXPECT_EQ(column(Col::ITEM_SLOTS), "non.non.non.T603.non.T607");
    dragSlot(5, 4, kMouse);
    EXPECT_EQ(column(Col::ITEM_SLOTS), "non.non.non.non.T607.non");
    tapAndSettle("U5_4/InteriorButtons/Cancel");
    EXPECT_FALSE(placing());
    EXPECT_EQ(column(Col::ITEM_SLOTS), "non.non.non.T606.non.T607");
    EXPECT_EQ(column(Col::ITEM_L), "I604");
    EXPECT_EQ(picture(std::string(kStage) + "ItemT/4"), "hidden");
    EXPECT_EQ(picture(std::string(kStage) + "ItemT/3"), "Novel/Item/item/interior/item-lamp-1-b");
    EXPECT_THAT(marked(), ElementsAre("604", "606", "607"));
    // An interior of size S is listed but cannot be placed.
    tapTile("610");
    EXPECT_FALSE(placing());
    EXPECT_EQ(column(Col::ITEM_SLOTS), "non.non.non.T606.non.T607");
}


TEST_F(DecorationTest, AWallpaperForSaleIsBoughtFromItsTileAndThenWornByATap)
{
    game().save_data->point_free = 250;
    openEditor();
    showKind(7);
    tapTile("115");  // The Canal at Dusk, 250 points
    seconds(0.3);
    ASSERT_TRUE(shown(kBuy));
    harness.tap(std::string(kBuy) + "/Bg/BtnArea/Buy");
    for (int i = 0; i < 600 && harness.engine().find(kBuy); ++i)
        frame();
    EXPECT_EQ(Util::getPoint(*game().save_data), 0);
    EXPECT_THAT(game().save_data->shop_kabegami, ::testing::Contains("115"));
    EXPECT_EQ(column(Col::KABEGAMI), "119") << "buying does not hang the wallpaper";
    tapTile("115");
    EXPECT_EQ(column(Col::KABEGAMI), "115");
}

}
}
