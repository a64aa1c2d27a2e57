// A press and its release belong to what took the press, played with raw pointer steps and with
// the mouse as the window's SDL backend delivers it: a swipe over the title is not the home
// screen's beneath it, and a press that a pop-up opens over is neither a tap nor a
// long press of the reader once the pop-up is there.

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "../sdl/SdlEvents.h"
#include "PlayerSteps.h"
#include "core/GameController.h"
#include "platform/novel/NovelPlayer.h"
#include "platform/sdl/InputMapper.h"

namespace qm {
namespace {

using Kind = PointerEvent::Kind;

// How a hand reaches the game: one pointer event a frame.
using Hand = std::function<void(testing::PlayedGame&, Kind, Vec2)>;

void rawPointer(testing::PlayedGame& game, Kind kind, Vec2 at)
{
    game.harness().pointer(kind, at);
    game.frame();
}

// The mouse in a window as large as the canvas: SDL's window coordinates have y downwards.
void sdlMouse(testing::PlayedGame& game, Kind kind, Vec2 at)
{
    static InputMapper mapper = [] {
        InputMapper m;
        m.setGeometry(static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight), static_cast<int>(kCanvasWidth),
            static_cast<int>(kCanvasHeight));
        return m;
    }();
    int const x = static_cast<int>(at.x);
    int const y = static_cast<int>(kCanvasHeight - at.y);
    SDL_Event const event = kind == Kind::Down ? test::mouseButton(SDL_MOUSEBUTTONDOWN, x, y)
        : kind == Kind::Up                     ? test::mouseButton(SDL_MOUSEBUTTONUP, x, y)
                                               : test::mouseMotion(x, y);
    std::vector<InputEvent> mapped;
    mapper.map(event, mapped);
    for (InputEvent& input : mapped)
        game.harness().send(std::move(input));
    game.frame();
}

struct HandCase {
    char const* name;
    char const* tag;  // of the player's folder
    Hand hand;
};
HandCase const kHands[] = {{"raw pointer steps", "raw", rawPointer}, {"the mouse through SDL", "sdl", sdlMouse}};

// A swipe from right to left across the pair picture, one step a frame.
void swipeLeft(testing::PlayedGame& game, Hand const& hand)
{
    hand(game, Kind::Down, {600, 800});
    for (float x = 540; x >= 150; x -= 60)
        hand(game, Kind::Move, {x, 800});
    hand(game, Kind::Up, {150, 800});
    game.frame(40);
}

TEST(PressOwnership, ASwipeOnTheTitleLeavesTheHomeScreenBeneathAlone)
{
    for (HandCase const& c : kHands) {
        SCOPED_TRACE(c.name);
        testing::PlayedGame game(std::string("press-swipe-") + c.tag, {{"init_kbn", "1"}});
        testing::PlayerSteps player(game);
        ASSERT_EQ(game.untilTappable("U20/Bg/Start"), "");
        game.frame(30);
        SaveData const& record = *GameController::Instance->save_data;
        int const pair = record.select_pair;
        // The title lies over the home screen: a swipe across it is the title's.
        swipeLeft(game, c.hand);
        EXPECT_EQ(record.select_pair, pair) << "the swipe on the title turned the home screen's pair beneath";
        ASSERT_NO_FATAL_FAILURE(player.tap("U20/Bg/Start"));
        ASSERT_NO_FATAL_FAILURE(player.until("U1"));
        // On the home screen itself the same swipe turns to the next pair: the hand reaches it.
        swipeLeft(game, c.hand);
        EXPECT_NE(record.select_pair, pair) << "a swipe on the home screen did not turn it";
        EXPECT_EQ(game.takeErrors(), std::vector<std::string>{});
    }
}

TEST(PressOwnership, APressThatAPopUpOpensOverIsNoLongPressAndNoTapOfTheReader)
{
    for (HandCase const& c : kHands) {
        SCOPED_TRACE(c.name);
        testing::PlayedGame game(std::string("press-covered-") + c.tag);
        ASSERT_TRUE(game.acceptTerms());
        testing::PlayerSteps player(game);
        ASSERT_NO_FATAL_FAILURE(player.taps({"U1/Pages/Viewport/Content/Menu/GoMain", "U2_1/Body/Info/GoVolumes",
            "U2_2/Body/List/Viewport/Content/1", "U2_3/Body/ReadButton", "NovelLayer/NovelPlayer/Game/Advance"}));
        NovelPlayer& reader = *GameController::Instance->novelPlayer();
        for (int frame = 0; frame < 600 && !reader.lineComplete(); ++frame)
            game.frame();
        ASSERT_TRUE(reader.lineComplete());
        std::string const line = reader.currentText();
        Object& window = game.engine().require("NovelLayer/NovelPlayer/Game/Window");

        // Pressed on the story; the back key opens the menu over it while the press is held past
        // a long press; let go where the menu now lies, and the menu closed again.
        c.hand(game, Kind::Down, {375, 900});
        game.harness().key(Key::Escape);
        game.frame(60);
        std::string const over = game.screen();
        EXPECT_NE(over.find('+'), std::string::npos) << "nothing opened over the reader: " << over;
        EXPECT_TRUE(window.activeSelf()) << "the press under the menu hid the message window as a long press";
        game.harness().key(Key::Escape);
        game.frame(30);
        c.hand(game, Kind::Up, {375, 900});
        game.frame(30);
        EXPECT_TRUE(window.activeSelf());
        EXPECT_EQ(reader.currentText(), line) << "the release read on, its press having gone under the menu";
        EXPECT_EQ(game.takeErrors(), std::vector<std::string>{});
    }
}

}
}
