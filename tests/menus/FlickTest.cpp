/*
 * Drives Flick with pointer events in a headless scene and checks the word it leaves after the
 * release. The parameterised test covers distance, axis and lower limit; the last one covers how
 * long the word lasts.
 */
#include "core/Flick.h"

#include "core/TopMenu.h"
#include "platform/headless/Harness.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

struct SwipeCase {
    char const* name;
    Vec2 from;
    Vec2 to;
    bool has_limit;
    char const* direction;
};

class FlickTest : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(FlickTest, OnePressAndReleaseGiveOneWord)
{
    SwipeCase const& c = GetParam();
    Harness harness{{QM_BUILD_DIR "/resources", QM_SOURCE_DIR "/assets/layouts", nullptr}};
    registerMenuBehaviours(harness.behaviours());
    Object& object = harness.engine().root().addChild(Object::create("Swipe"));
    Flick& flick = object.add<Flick>();
    flick.hasLimit = c.has_limit;
    harness.step();

    harness.pointer(PointerEvent::Kind::Down, c.from);
    harness.step();
    // The move goes halfway and must leave the word empty: only the release decides.
    harness.pointer(PointerEvent::Kind::Move, (c.from + c.to) * 0.5f);
    harness.step();
    EXPECT_EQ(flick.getDirection(), "");
    harness.pointer(PointerEvent::Kind::Up, c.to);
    harness.step();
    EXPECT_EQ(flick.getDirection(), c.direction);
    EXPECT_EQ(flick.getStartPos().x, c.from.x);
}

Vec2 const kMiddle{375, 667};

// A move of 30 units gives no word and 31 gives a swipe along the larger axis: (5, 31) is "up".
// Equal lengths, such as (40, 40) or no movement, give "touch". With the limit on, a swipe that
// ends at y = 99 is dropped while one ending at 100 counts; the start at 150 is the same in both.
INSTANTIATE_TEST_SUITE_P(Swipes, FlickTest,
    ::testing::Values(SwipeCase{"Right30", kMiddle, kMiddle + Vec2{30, 0}, false, ""},
        SwipeCase{"Right31", kMiddle, kMiddle + Vec2{31, 0}, false, "right"},
        SwipeCase{"Left30", kMiddle, kMiddle + Vec2{-30, 0}, false, ""},
        SwipeCase{"Left31", kMiddle, kMiddle + Vec2{-31, 0}, false, "left"},
        SwipeCase{"Up31", kMiddle, kMiddle + Vec2{5, 31}, false, "up"},
        SwipeCase{"Down31", kMiddle, kMiddle + Vec2{-5, -31}, false, "down"},
        SwipeCase{"Down30", kMiddle, kMiddle + Vec2{0, -30}, false, ""},
        SwipeCase{"EqualMagnitudes", kMiddle, kMiddle + Vec2{40, 40}, false, "touch"},
        SwipeCase{"Tap", kMiddle, kMiddle, false, "touch"},
        SwipeCase{"MostlyLeft", kMiddle, kMiddle + Vec2{-50, -20}, false, "left"},
        SwipeCase{"EndsBelowTheLimit", {375, 150}, {300, 99}, true, ""},
        SwipeCase{"AboveTheLimit", {375, 150}, {300, 100}, true, "left"},
        SwipeCase{"LimitOff", {375, 150}, {300, 99}, false, "left"}),
    [](::testing::TestParamInfo<SwipeCase> const& swipe) { return std::string(swipe.param.name); });

// The word outlasts ten idle frames, so a reader that looks late still finds it. Once emptied it
// must not come back in the next frame, or one swipe would be answered twice.
TEST(FlickReaders, TheWordStaysUntilAReaderEmptiesIt)
{
    Harness harness{{QM_BUILD_DIR "/resources", QM_SOURCE_DIR "/assets/layouts", nullptr}};
    Flick& flick = harness.engine().root().addChild(Object::create("Swipe")).add<Flick>();
    harness.step();
    harness.pointer(PointerEvent::Kind::Down, kMiddle);
    harness.step();
    harness.pointer(PointerEvent::Kind::Up, kMiddle + Vec2{80, 0});
    harness.step();
    harness.step(10);
    EXPECT_EQ(flick.getDirection(), "right");
    flick.setDirection("");
    harness.step();
    EXPECT_EQ(flick.getDirection(), "");
}

}
}
