/*
 * Runs object tweens on a hand-driven clock and checks where they end, which callbacks fire and
 * what happens when their object goes away. Each call to frame advances time by one fixed step, 60
 * to the second, so a tween of 0.25 seconds ends in frame 15. Callbacks add names to a shared
 * list, whose content shows both order and absence.
 */
#include "platform/engine/ObjectTweens.h"

#include "FixedClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

using testing::FixedClock;

class ObjectTweensTest : public ::testing::Test {
protected:
    FixedClock clock;
    // The parent owns the tree; popup and group are references into it.
    ObjectPtr parent = Object::create("Panel");
    Object& popup = parent->addChild(Object::create("PopUp"));
    OpacityGroup& group = popup.add<OpacityGroup>();
    std::vector<std::string> events;
};

// Fade runs in frames 1 to 15, the y move to frame 30 and the jump to frame 60, each started by
// the callback of the one before. The x move starts together with the y move and alone would run
// until frame 45.
TEST_F(ObjectTweensTest, FadeThenMoveThenJumpLandExactly)
{
    group.alpha = 0;
    popup.setLocalPosition({10, 20});
    fadeOpacity(clock.tweens, popup, 1, 0.25).onComplete([&] {
        events.push_back("faded");
        moveLocalX(clock.tweens, popup, 110, 0.5, Ease::InOutCubic);
        moveLocalY(clock.tweens, popup, -20, 0.25).onComplete([&] {
            localJump(clock.tweens, popup, {0, 0}, 40, 3, 0.5).onComplete([&] { events.push_back("landed"); });
        });
    });
    clock.frames(15);
    EXPECT_EQ(group.alpha, 1);
    EXPECT_EQ(events, std::vector<std::string>{"faded"});
    clock.frames(15);
    EXPECT_EQ(popup.localPosition(), (Vec2{60, -20}));  // halfway along x on the eased curve
    clock.frames(30);
    // Had the x move gone on beside the jump, it would have pulled x towards 110.
    EXPECT_EQ(popup.localPosition(), (Vec2{0, 0}));  // the jump took x over from the move
    EXPECT_EQ(events, (std::vector<std::string>{"faded", "landed"}));
}

// Killing drops the completion callbacks as well, and leaves tweens of other objects alone. The 21
// frames in all are more than the 15 that each tween needs.
TEST_F(ObjectTweensTest, KillTweensEndsEveryKindOnTheObject)
{
    fadeOpacity(clock.tweens, popup, 0, 0.25).onComplete([&] { events.push_back("fade"); });
    moveLocalX(clock.tweens, popup, 50, 0.25).onComplete([&] { events.push_back("move"); });
    Object& other = parent->addChild(Object::create("Other"));
    moveLocalY(clock.tweens, other, 50, 0.25).onComplete([&] { events.push_back("other"); });
    clock.frame();
    killTweens(clock.tweens, popup);
    clock.frames(20);
    EXPECT_EQ(events, std::vector<std::string>{"other"});
}

TEST_F(ObjectTweensTest, AFreedObjectsTweensEndWithoutCallingBack)
{
    fadeOpacity(clock.tweens, popup, 0, 0.25).onComplete([&] { events.push_back("fade"); });
    clock.frames(3);
    destroy(popup);  // outside an engine's tree the object is freed at once
    // Runs well past frame 15, when the fade would have ended and called back.
    clock.frames(20);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(clock.tweens.activeCount(), 0u);
}

// The error comes from the call that starts the fade, not from a later step, and its text must
// name the object.
TEST_F(ObjectTweensTest, FadingAnObjectWithoutAnOpacityGroupFailsWithItsPath)
{
    Object& plain = parent->addChild(Object::create("Plain"));
    try {
        fadeOpacity(clock.tweens, plain, 0, 0.25);
        FAIL() << "no error";
    } catch (LookupError const& e) {
        EXPECT_NE(std::string(e.what()).find("Plain"), std::string::npos) << e.what();
    }
}

}
}
