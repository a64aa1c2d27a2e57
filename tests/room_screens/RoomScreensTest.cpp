// The room's choice of character and the room from the real first start: the header, the way
// back, the composed room and its slide-up menu.

#include "RoomGame.h"

#include "core/Flick.h"
#include "platform/engine/Input.h"
#include "room/UtilKisekae.h"

namespace qm {
namespace {

using S = SCENE_ID;

class RoomScreensTest : public testing::RoomGame {};

TEST_F(RoomScreensTest, TheRoomListAndEveryRoomSetUpTheirHeaderAndLeadBackHome)
{
    struct Case {
        int gengo;
        char const* title;
        char const* plate;
    };
    for (Case const& c : {Case{0, "お部屋", "常盤の部屋"}, Case{1, "Room", "Tokiwa's Room"}}) {
        SCOPED_TRACE(c.gengo);
        setLanguage(c.gengo);
        openRoomList();
        ASSERT_TRUE(shown("U5_1"));
        EXPECT_EQ(harness.labelText("TopMenu/SceneTitle/Text"), c.title);
        EXPECT_TRUE(shown("TopMenu/SceneTitle/Back"));
        tapAndSettle("U5_1/Charas/Chara3");
        ASSERT_TRUE(shown("U5_2"));
        EXPECT_EQ(game().select_char_no, 3);
        EXPECT_FALSE(shown("TopMenu")) << "the room shows no header";
        EXPECT_EQ(harness.labelText("U5_2/NamePlate/Text"), c.plate);
        EXPECT_EQ(picture(std::string(kHost) + "Body"), "Novel/Item/body/body_tokiwa");
        EXPECT_FALSE(LoadingScreen::Instance().overlayGroup->activeSelf()) << "the overlay stays over the room";
        // The back key leaves the room for the list (uploading the record), then the list for home.
        harness.key(Key::Escape);
        seconds(0.6);
        EXPECT_TRUE(shown("U5_1"));
        EXPECT_EQ(harness.labelText("TopMenu/SceneTitle/Text"), c.title);
        tapAndSettle("TopMenu/SceneTitle/Back");
        EXPECT_TRUE(shown("U1"));
        EXPECT_FALSE(shown("U5_1"));
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(RoomScreensTest, TheRoomIsDrawnFromTheRecordOfTheCharacterChosen)
{
    // Hazuki's record as an earlier visit to the editors left it: an outer garment, two
    // accessories and a visiting main character.
    outfit(2)[Util::KisekaeColumn::OUTER] = "202";
    outfit(2)[Util::KisekaeColumn::ACCESSORIES] = "201.202.non";
    outfit(2)[Util::KisekaeColumn::VISITOR] = "1";
    openRoom(2);
    EXPECT_EQ(picture(std::string(kHost) + "Outer_f"), "Novel/Item/hazuki/hazuki-outer-2-f");
    EXPECT_EQ(picture("U5_2/Room/Guest/Body"), "Novel/Item/body/body_yuzuki");
    EXPECT_NE(picture(std::string(kHost) + "Acces1_f"), "hidden");
    // Another character's room shows that character's record only.
    harness.key(Key::Escape);
    seconds(0.6);
    tapAndSettle("U5_1/Charas/Chara1");
    EXPECT_EQ(picture(std::string(kHost) + "Body"), "Novel/Item/body/body_yuzuki");
    EXPECT_EQ(picture("U5_2/Room/Guest/Body"), "hidden");
    EXPECT_EQ(harness.labelText("U5_2/NamePlate/Text"), "柚月の部屋");
}

TEST_F(RoomScreensTest, TheMenuSlidesUpAndDownByItsHandleAndByFlicksFromTheBottom)
{
    openRoom(1);
    EXPECT_EQ(menuY(), U5_2_Menu::kClosedY);
    for (char const* built : {"Menu/Kigae", "Menu/Moyou", "Menu/Friend", "Menu/Okini", "Menu/Syasin", "CameraBtn"})
        EXPECT_TRUE(shown(std::string("U5_2/") + built)) << built;

    harness.tap("U5_2/Menu/Handle");
    seconds(0.1);
    EXPECT_GT(menuY(), U5_2_Menu::kClosedY);
    EXPECT_LT(menuY(), U5_2_Menu::kOpenY) << "the menu moves over 0.2 s";
    seconds(0.2);
    EXPECT_EQ(menuY(), U5_2_Menu::kOpenY);
    tapAndSettle("U5_2/Menu/Handle");
    EXPECT_EQ(menuY(), U5_2_Menu::kClosedY) << "two taps bring it back";

    auto flick = [&](float fromY, float dy) {
        harness.pointer(PointerEvent::Kind::Down, {375, fromY});
        frame();
        for (int i = 1; i <= 3; ++i) {
            harness.pointer(PointerEvent::Kind::Move, {375, fromY + dy * static_cast<float>(i) / 3});
            frame();
        }
        harness.pointer(PointerEvent::Kind::Up, {375, fromY + dy});
        seconds(0.4);
    };
    flick(400, 300);
    EXPECT_EQ(menuY(), U5_2_Menu::kClosedY) << "a flick up from above the bottom band opens nothing";
    EXPECT_EQ(harness.require("U5_2/Menu").need<Flick>().getDirection(), "") << "and is consumed";
    flick(120, 300);
    EXPECT_EQ(menuY(), U5_2_Menu::kOpenY);
    flick(600, -300);
    EXPECT_EQ(menuY(), U5_2_Menu::kClosedY);

    // The menu keeps its place while the room is left and entered again.
    tapAndSettle("U5_2/Menu/Handle");
    harness.key(Key::Escape);
    seconds(0.6);
    tapAndSettle("U5_1/Charas/Chara1");
    EXPECT_EQ(menuY(), U5_2_Menu::kOpenY);
}

}
}
