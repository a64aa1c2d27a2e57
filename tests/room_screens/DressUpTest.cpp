// The dress-up editor from the real first start: the list of each kind, putting on and taking
// off by every rule, free items, buying from a tile, the save check and the way back.

#include "RoomGame.h"

#include "data/UtilPoint.h"
#include "platform/engine/Input.h"
#include "room/U5_3.h"
#include "room/U5_3_Item_One.h"
#include "room/UtilKisekae.h"

#include <gmock/gmock.h>

namespace qm {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
namespace Col = Util::KisekaeColumn;

constexpr char const* kEditorHost = "U5_3/Room/Chara/";
constexpr char const* kBuy = "PopUpLayer/U5_3_PopUpItem2";

// The helpers name a garment by its kind, the number of a menu button, and its id, which is also
// the name of its tile. They look at three things that can differ: the tiles on screen, the outfit
// record of character 1 and the list of owned items.
class DressUpTest : public testing::RoomGame {
protected:
    void showKind(int kind) { tapAndSettle("U5_3/Menu/Kind" + std::to_string(kind)); }
    std::string tilePath(std::string_view id) { return "U5_3/Item/Bg/List/Viewport/Content/" + std::string(id); }
    // The tiles of the list shown, in order.
    std::vector<std::string> tiles()
    {
        std::vector<std::string> names;
        // The content also holds switched-off children; skipping them leaves the names and the
        // order the player sees.
        for (ObjectPtr const& tile : harness.require("U5_3/Item/Bg/List/Viewport/Content").children())
            if (tile->activeSelf())
                names.push_back(tile->name());
        return names;
    }
    std::vector<std::string> markedTiles()
    {
        std::vector<std::string> names;
        // Built on tiles(), so marks come in list order and not in the order things were put on.
        // The tile named non counts like any other and is the one marked when nothing is worn.
        for (std::string const& name : tiles())
            if (harness.require(tilePath(name)).need<U5_3_Item_One>().marked())
                names.push_back(name);
        return names;
    }
    // A tap on a tile shows in the same frame.
    void tapTile(std::string_view id) { pickTile("U5_3/Item/Bg/List", tilePath(id)); }
    // Reads the outfit record, not the picture, and returns a copy, so a value kept before a tap
    // can be compared with the one after it.
    std::string column(int col) { return outfit(1)[static_cast<size_t>(col)]; }
    // Buys a tile's item alone through its purchase pop-up.
    void buy(std::string_view id, char const* button = "Bg/BtnArea/Buy")
    {
        // The tile must be one not owned yet, since a tap on an owned tile wears the item and
        // opens no purchase pop-up. The kind's list has to be showing already.
        tapTile(id);
        seconds(0.3);
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(shown(kBuy));
        harness.tap(std::string(kBuy) + "/" + button);
        // The purchase has no fixed length here, so frames run until the pop-up is gone, 600 at
        // most. Reaching that limit reports nothing itself; the callers' later checks on the
        // record and the tiles show whether the item was bought.
        for (int i = 0; i < 600 && harness.engine().find(kBuy); ++i)
            frame();
    }
    // A reference into the live save data, so each call sees purchases made since the last one. A
    // kind with nothing owned can still hold one empty string, so test its first entry or search
    // for an id rather than rely on the size.
    StringList const& owned(int kind) { return (*game().save_data->shopGrid(1))[static_cast<size_t>(kind)]; }
    bool owns(int kind, std::string_view id)
    {
        return std::find(owned(kind).begin(), owned(kind).end(), id) != owned(kind).end();
    }
};

TEST_F(DressUpTest, TheEditorOpensFromTheRoomListsAKindAndLeadsBackToTheRoom)
{
    openEditor();
    EXPECT_FALSE(shown("TopMenu"));
    EXPECT_FALSE(LoadingScreen::Instance().overlayGroup->activeSelf());
    EXPECT_EQ(picture(std::string(kEditorHost) + "Outer_f"), "Novel/Item/yuzuki/yuzuki-outer-1-f");
    EXPECT_EQ(picture("U5_3/Room/Guest/Body"), "hidden") << "the editor shows no visitor";
    EXPECT_EQ(harness.require("U5_3/Menu").localPosition().y, U5_3::kMenuShownY);
    showKind(0);
    // The menu and the list trade places: choosing a kind moves the menu away and brings the list
    // in at x 255, and the list's Close button reverses both.
    EXPECT_EQ(harness.require("U5_3/Menu").localPosition().y, U5_3::kMenuAwayY);
    EXPECT_EQ(harness.require("U5_3/Item").localPosition().x, 255);
    EXPECT_EQ(harness.labelText("U5_3/Item/Bg/Text"), "アウター");
    tapAndSettle("U5_3/Item/Bg/Close");
    EXPECT_EQ(harness.require("U5_3/Menu").localPosition().y, U5_3::kMenuShownY);
    EXPECT_EQ(harness.require("U5_3/Item").localPosition().x, U5_3::kListAwayX);
    harness.key(Key::Escape);
    seconds(0.6);
    EXPECT_TRUE(shown("U5_2"));
    EXPECT_FALSE(shown("U5_3"));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(DressUpTest, FreeItemsBecomeOwnedOnTheFirstShowAndOwnedTilesComeFirst)
{
    openEditor();
    // Before the first show the list's first entry is an empty string; the free item then takes
    // that entry instead of being added behind it.
    EXPECT_TRUE(owned(4)[0].empty());
    showKind(4);
    // The apron costs nothing: owned now, listed first after the nothing tile.
    EXPECT_THAT(tiles(), ElementsAre("non", "203", "201", "202", "204", "205"));
    EXPECT_EQ(owned(4)[0], "203");
    EXPECT_EQ(std::count(owned(4).begin(), owned(4).end(), "203"), 1);
    EXPECT_TRUE(shown(tilePath("203") + "/Info"));
    EXPECT_FALSE(shown(tilePath("203") + "/UnBuy"));
    EXPECT_TRUE(shown(tilePath("201") + "/UnBuy"));
    EXPECT_THAT(markedTiles(), ElementsAre("non")) << "nothing worn";
    // Closing and choosing the kind again runs the first-show step a second time, which is where a
    // duplicate entry would appear.
    tapAndSettle("U5_3/Item/Bg/Close");
    showKind(4);
    EXPECT_EQ(std::count(owned(4).begin(), owned(4).end(), "203"), 1) << "the second show adds nothing";
    // Tops and faces have no nothing tile.
    showKind(1);
    EXPECT_EQ(tiles().front(), "201");
    EXPECT_THAT(markedTiles(), ElementsAre("201"));
}

TEST_F(DressUpTest, AnOwnedTilesStripUnderItsPictureShowsTheItemAndAMissBetweenThemWearsNothing)
{
    openEditor();
    showKind(4);
    std::string const apron = tilePath("203");
    ASSERT_TRUE(shown(apron + "/Info"));
    std::string const worn = column(Col::ACCESSORIES);
    constexpr char const* kInfo = "PopUpLayer/U5_3_PupUpItem";
    // The rectangles below are read straight from the objects, so the layout is brought up to date
    // first.
    harness.engine().layout();
    Rect const picture = harness.require(apron + "/Select").worldRect();
    Rect const about = harness.require(apron + "/Info").worldRect();
    // Y grows upwards: the strip's top edge is y + h and the picture's bottom edge is its y. A
    // strip at y 100 with height 40 under a picture at y 160 gives (140 + 160) / 2 = 150, inside
    // the gap.
    Vec2 const between{about.x + about.w / 2, (about.y + about.h + picture.y) / 2};
    // A tap by path aims at an object, and this point belongs to neither, so the press and release
    // are sent by position.
    harness.pointer(PointerEvent::Kind::Down, between);
    frame();
    harness.pointer(PointerEvent::Kind::Up, between);
    // Time enough for a pop-up to appear, so that finding none means something.
    seconds(0.5);
    EXPECT_EQ(column(Col::ACCESSORIES), worn);
    EXPECT_FALSE(harness.engine().find(kInfo));
    tapAndSettle(apron + "/Info");
    EXPECT_TRUE(shown(kInfo));
    EXPECT_EQ(column(Col::ACCESSORIES), worn) << "the item's pop-up wears nothing";
}

TEST_F(DressUpTest, EachKindPutsOnAndTakesOffByItsRule)
{
    struct Case {
        int kind;
        char const* id;
        char const* worn;          // the column after the first tap
        char const* tappedAgain;   // after a second tap on the same tile
        char const* image;         // the layer that shows it
        char const* picture;
    };
    openEditor();
    // Outerwear and shoes start worn, so the first tap takes them off and the second puts them
    // back. Tops and faces cannot be empty, so both taps leave the same id.
    for (Case const& c : {Case{0, "201", "non", "201", "Outer_f", "hidden"},
             Case{3, "201", "non", "201", "Shoes_f", "hidden"},
             Case{1, "201", "201", "201", "Tops_f", "Novel/Item/yuzuki/yuzuki-tops-1-f"},
             Case{5, "yuzuki-face-2", "yuzuki-face-2", "yuzuki-face-2", "Face", "Novel/Item/yuzuki/yuzuki-face-2-f"}}) {
        SCOPED_TRACE(c.kind);
        showKind(c.kind);
        tapTile(c.id);
        // Kinds 0, 1 and 3 have the same number as their outfit column; the face, kind 5, does not
        // and needs its own constant.
        EXPECT_EQ(column(c.kind == 5 ? Col::FACE : c.kind), c.worn);
        EXPECT_EQ(picture(std::string(kEditorHost) + c.image), c.picture) << "shown in the frame of the tap";
        if (std::string(c.worn) == "non") {
            EXPECT_THAT(markedTiles(), ElementsAre("non"));
        }
        tapTile(c.id);
        EXPECT_EQ(column(c.kind == 5 ? Col::FACE : c.kind), c.tappedAgain);
        EXPECT_THAT(markedTiles(), ElementsAre(c.id));
        if (c.kind == 0 || c.kind == 3) {
            // The nothing tile is the other way to take off; the item goes back on afterwards.
            tapTile("non");
            EXPECT_EQ(column(c.kind), "non");
            EXPECT_THAT(markedTiles(), ElementsAre("non"));
            tapTile(c.id);
        }
        tapAndSettle("U5_3/Item/Bg/Close");
    }
    // Every change is in the stored record at once.
    EXPECT_THAT(game().save_data->getStringKey("kisekae"), ::testing::HasSubstr("yuzuki-face-2"));
}

TEST_F(DressUpTest, BuyingFromATileTakesExactlyThePriceOrNothingWhenOnePointShort)
{
    openEditor();
    showKind(0);
    // 300 for the cardigan: one point short first.
    game().save_data->point_free = 299;
    tapTile("202");
    seconds(0.3);
    EXPECT_EQ(harness.labelMarkup(std::string(kBuy) + "/Bg/Point2"), "※現在、<size=40>299</size>ポイントお持ちです");
    // Tapped directly and not through buy(), which would wait for the pop-up to close, while here
    // it has to stay open under the notice.
    harness.tap(std::string(kBuy) + "/Bg/BtnArea/Buy");
    seconds(0.5);
    EXPECT_EQ(Util::getPoint(*game().save_data), 299);
    EXPECT_FALSE(owns(0, "202"));
    // The shop's notice opens over the pop-up; closing it closes both.
    constexpr char const* kShort = "PopUpLayer/U4_3_PopUpBuy";
    EXPECT_EQ(harness.labelText(std::string(kShort) + "/Bg2/Title"), "ポイントが不足しています。");
    EXPECT_TRUE(shown(kBuy));
    tapAndSettle(std::string(kShort) + "/Bg2/Close");
    EXPECT_FALSE(harness.engine().find(kShort));
    EXPECT_FALSE(harness.engine().find(kBuy));

    // Exactly the price, so the purchase must succeed and leave 0.
    game().save_data->point_free = 300;
    buy("202");
    EXPECT_EQ(Util::getPoint(*game().save_data), 0);
    EXPECT_TRUE(owns(0, "202"));
    EXPECT_TRUE(shown(tilePath("202") + "/Info"));
    EXPECT_FALSE(shown(tilePath("202") + "/UnBuy"));
    EXPECT_EQ(column(Col::OUTER), "201") << "buying does not put it on";
    tapTile("202");
    EXPECT_EQ(column(Col::OUTER), "202");
    EXPECT_EQ(picture(std::string(kEditorHost) + "Outer_f"), "Novel/Item/yuzuki/yuzuki-outer-2-f");
}

TEST_F(DressUpTest, ASetupComesOffOnlyThroughTopsOrBottomsAndResetsThemToTheDefaults)
{
    openEditor();
    game().save_data->point_free = 10000;
    showKind(2);
    // The bottoms are changed to 202 first; had they stayed at the default 201, the reset by the
    // setup could not be seen.
    buy("202");
    tapTile("202");
    ASSERT_EQ(column(Col::BOTTOMS), "202");
    tapAndSettle("U5_3/Item/Bg/Close");
    showKind(15);
    buy("201");
    tapTile("201");
    EXPECT_EQ(column(Col::SETUP), "201");
    EXPECT_EQ(column(Col::TOPS), "201");
    EXPECT_EQ(column(Col::BOTTOMS), "201") << "the setup resets the bottoms to the default";
    // A setup is drawn in the tops layer alone and the bottoms layer is switched off, although
    // both columns still hold 201.
    EXPECT_EQ(picture(std::string(kEditorHost) + "Tops_f"), "Novel/Item/yuzuki/yuzuki-setup-1-f");
    EXPECT_EQ(picture(std::string(kEditorHost) + "Bottoms_f"), "hidden");
    tapTile("201");
    EXPECT_EQ(column(Col::SETUP), "201") << "a worn setup is put on anew, never taken off";
    tapAndSettle("U5_3/Item/Bg/Close");
    showKind(1);
    EXPECT_THAT(markedTiles(), ElementsAre()) << "no tops is marked under a setup";
    // The tops column already says 201, but under a setup this tap does not count as a second one:
    // it removes the setup and brings both garments back into view.
    tapTile("201");
    EXPECT_EQ(column(Col::SETUP), "non");
    EXPECT_EQ(column(Col::TOPS), "201");
    EXPECT_EQ(column(Col::BOTTOMS), "201");
    EXPECT_EQ(picture(std::string(kEditorHost) + "Tops_f"), "Novel/Item/yuzuki/yuzuki-tops-1-f");
    EXPECT_EQ(picture(std::string(kEditorHost) + "Bottoms_f"), "Novel/Item/yuzuki/yuzuki-bottoms-1-f");
    EXPECT_THAT(markedTiles(), ElementsAre("201"));
}

TEST_F(DressUpTest, AccessoriesFillThreePlacesAndAFourthGoesFirstDroppingTheThird)
{
    openEditor();
    game().save_data->point_free = 10000;
    showKind(4);
    // 203 is free and owned since the list was shown, so only these three are bought. The tiles
    // then stand as 203, 201, 202, 204, the order the marks below follow.
    for (char const* id : {"201", "202", "204"})
        buy(id);
    struct Step {
        char const* tap;
        char const* list;
        std::vector<std::string> marked;
    };
    // The column lists the newest first, the marks follow the tiles. With 202.201.203 worn, 204
    // goes in front and 203 drops out, giving 204.202.201. Tapping a worn item removes it and
    // closes the gap, 202.201.non, and the nothing tile clears all three places.
    for (Step const& s : {Step{"203", "203.non.non", {"203"}}, Step{"201", "201.203.non", {"203", "201"}},
             Step{"202", "202.201.203", {"203", "201", "202"}}, Step{"204", "204.202.201", {"201", "202", "204"}},
             Step{"204", "202.201.non", {"201", "202"}}, Step{"202", "201.non.non", {"201"}},
             Step{"non", "non.non.non", {"non"}}}) {
        SCOPED_TRACE(s.tap);
        tapTile(s.tap);
        EXPECT_EQ(column(Col::ACCESSORIES), s.list);
        EXPECT_THAT(markedTiles(), ElementsAreArray(s.marked));
    }
    EXPECT_EQ(picture(std::string(kEditorHost) + "Acces1_f"), "hidden");
}

TEST_F(DressUpTest, TheSaveCheckWaitsForItsFadeAndGoesBackOrStays)
{
    openEditor();
    constexpr char const* kCheck = "PopUpLayer/U5_3_PopUpCheck";
    harness.tap("U5_3/Save");
    // One frame only, so that the next tap falls within the fade-in.
    frame();
    harness.tap(std::string(kCheck) + "/Bg/GoRoom");
    // Long enough for the return to the room to show, had the early tap been accepted.
    seconds(0.6);
    EXPECT_TRUE(shown("U5_3")) << "a tap during the fade-in does nothing";
    tapAndSettle(std::string(kCheck) + "/Bg/Cancel");
    EXPECT_FALSE(harness.engine().find(kCheck));
    EXPECT_TRUE(shown("U5_3"));
    tapAndSettle("U5_3/Save");
    harness.key(Key::Escape);
    seconds(0.4);
    EXPECT_FALSE(harness.engine().find(kCheck)) << "the back key cancels";
    tapAndSettle("U5_3/Save");
    tapAndSettle(std::string(kCheck) + "/Bg/GoRoom");
    seconds(0.3);
    EXPECT_TRUE(shown("U5_2"));
    EXPECT_FALSE(harness.engine().find(kCheck));
}

TEST_F(DressUpTest, TheRoomIsRedrawnFromTheRecordAndTheOutfitIsWornAfterARestart)
{
    // A garment bought in the editor and put on, and a face part: worn in the room, and after a
    // restart.
    openEditor();
    // The price of the cardigan exactly; the check for 0 points at the end shows that the restart
    // keeps the payment too.
    game().save_data->point_free = 300;
    showKind(0);
    buy("202");
    tapTile("202");
    tapAndSettle("U5_3/Item/Bg/Close");
    showKind(5);
    tapTile("yuzuki-face-2");
    harness.tap("U5_3/Back");
    seconds(0.8);
    ASSERT_TRUE(shown("U5_2"));
    EXPECT_EQ(picture(std::string(kHost) + "Outer_f"), "Novel/Item/yuzuki/yuzuki-outer-2-f");
    EXPECT_EQ(picture(std::string(kHost) + "Face"), "Novel/Item/yuzuki/yuzuki-face-2-f");

    restart();
    openRoom(1);
    EXPECT_EQ(picture(std::string(kHost) + "Outer_f"), "Novel/Item/yuzuki/yuzuki-outer-2-f");
    EXPECT_EQ(picture(std::string(kHost) + "Face"), "Novel/Item/yuzuki/yuzuki-face-2-f");
    EXPECT_EQ(Util::getPoint(*game().save_data), 0);
}


TEST_F(DressUpTest, TheInfoPopUpReadsTheItemsSideStoryInTheReadingModeOfTheRecord)
{
    struct Case {
        int scenario_type;
        bool asText;
    };
    for (Case const& c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.scenario_type);
        openEditor();
        game().save_data->point_free = 320;
        showKind(15);
        // The record outlives the restart between the two cases, so the second case finds the
        // setup and its story already owned. Its tile would then wear the setup instead of opening
        // the purchase pop-up.
        if (!owns(15, "202"))
            buy("202", "Bg/BtnAreaSubstory/BuySet");  // the setup with its side story, at the story's price
        ASSERT_TRUE(game().save_data->WasSubStoryPurchased("kashi_sub_003"));
        // Set before the story is opened, since it decides between the player (0) and the text log
        // (1).
        game().save_data->scenario_type = c.scenario_type;
        tapAndSettle(tilePath("202") + "/Info");
        constexpr char const* kInfo = "PopUpLayer/U5_3_PupUpItem";
        ASSERT_TRUE(shown(std::string(kInfo) + "/Bg/Story"));
        harness.tap(std::string(kInfo) + "/Bg/Story");
        seconds(1.5);
        EXPECT_FALSE(shown("U5_3")) << "the editor is closed";
        EXPECT_EQ(game().select_story_kbn, Const::STORY_KBN_SUB);
        EXPECT_EQ(game().select_story_no, 3);
        // The chosen story is the same in both modes; only the screen and isNovelReading differ.
        if (c.asText) {
            EXPECT_TRUE(shown("U3_2/LogStory"));
            EXPECT_FALSE(game().isNovelReading);
        } else {
            EXPECT_EQ(player().label(), "kashi_sub_003");
            EXPECT_TRUE(game().isNovelReading);
        }
        // Leaves the story screen, so the next case can open the editor from the start again.
        restart();
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}
}
