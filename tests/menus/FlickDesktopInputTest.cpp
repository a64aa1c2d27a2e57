/*
 * Sends SDL mouse and touch events through the InputMapper into a headless scene and reads the
 * word that Flick makes of them. Each event is mapped, sent and followed by one frame, so the
 * detector sees a gesture spread over time as in play.
 */
#include "core/Flick.h"

#include "platform/headless/Harness.h"
#include "platform/sdl/InputMapper.h"

#include "../sdl/SdlEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace qm {
namespace {

// A window of half the canvas size: window coordinates are canvas units / 2, origin top left.
using test::mouseButton;
using test::mouseMotion;

// The fixed finger id 7 makes down, motion and up belong to one finger; x and y are fractions of
// the window.
SDL_Event finger(Uint32 type, float x, float y) { return test::finger(type, 7, x, y); }

struct DesktopSwipe {
    char const* name;
    std::vector<SDL_Event> frames;  // one event a frame
    char const* direction;
};

class FlickDesktopInputTest : public ::testing::TestWithParam<DesktopSwipe> {};

TEST_P(FlickDesktopInputTest, MouseAndTouchReachTheDetectorAsOneStream)
{
    Harness harness{{QM_BUILD_DIR "/resources", QM_SOURCE_DIR "/assets/layouts", nullptr}};
    Flick& flick = harness.engine().root().addChild(Object::create("Swipe")).add<Flick>();
    InputMapper mapper;
    mapper.setGeometry(375, 667, 375, 667);
    harness.step();
    for (SDL_Event const& event : GetParam().frames) {
        // One event may give several inputs or none, so each gets a fresh list, while the mapper
        // lives on through the whole gesture.
        std::vector<InputEvent> mapped;
        mapper.map(event, mapped);
        for (InputEvent& input : mapped)
            harness.send(std::move(input));
        harness.step();
    }
    EXPECT_EQ(flick.getDirection(), GetParam().direction);
}

// MouseRight moves 60 window units right and 2 down, 120 and 4 on the canvas, and the larger axis
// decides. TouchLeft goes from 0.6 to 0.4 of the width, 150 canvas units. In the last case the
// finger lifts where it came down, hence "touch"; if its mouse copies counted, 187 to 40 would
// read as "left".
INSTANTIATE_TEST_SUITE_P(Backends, FlickDesktopInputTest,
    ::testing::Values(
        DesktopSwipe{"MouseRight",
            {mouseButton(SDL_MOUSEBUTTONDOWN, 150, 300), mouseMotion(180, 300), mouseButton(SDL_MOUSEBUTTONUP, 210, 302)},
            "right"},
        // 15 window units are 30 canvas units: not yet a swipe.
        DesktopSwipe{"MouseShort",
            {mouseButton(SDL_MOUSEBUTTONDOWN, 150, 300), mouseButton(SDL_MOUSEBUTTONUP, 165, 300)}, ""},
        // Window y grows downwards, the canvas's upwards.
        DesktopSwipe{"MouseUp",
            {mouseButton(SDL_MOUSEBUTTONDOWN, 150, 300), mouseMotion(150, 250), mouseButton(SDL_MOUSEBUTTONUP, 150, 200)},
            "up"},
        DesktopSwipe{"TouchLeft",
            {finger(SDL_FINGERDOWN, 0.6f, 0.5f), finger(SDL_FINGERMOTION, 0.5f, 0.5f), finger(SDL_FINGERUP, 0.4f, 0.5f)},
            "left"},
        DesktopSwipe{"TouchDown",
            {finger(SDL_FINGERDOWN, 0.5f, 0.4f), finger(SDL_FINGERMOTION, 0.5f, 0.5f), finger(SDL_FINGERUP, 0.5f, 0.6f)},
            "down"},
        // The mouse events SDL makes from a touch are not a second swipe.
        DesktopSwipe{"TouchWithItsSyntheticMouse",
            {finger(SDL_FINGERDOWN, 0.5f, 0.5f), mouseButton(SDL_MOUSEBUTTONDOWN, 187, 333, SDL_TOUCH_MOUSEID),
                mouseMotion(40, 333, SDL_TOUCH_MOUSEID), mouseButton(SDL_MOUSEBUTTONUP, 40, 333, SDL_TOUCH_MOUSEID),
                finger(SDL_FINGERUP, 0.5f, 0.5f)},
            "touch"}),
    [](::testing::TestParamInfo<DesktopSwipe> const& swipe) { return std::string(swipe.param.name); });

}
}
