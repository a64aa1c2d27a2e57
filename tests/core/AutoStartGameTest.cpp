/*
 * Checks that a switched-on AutoStartGame calls its title callback in each frame once its time
 * exceeds timeLimit, and stops when its object is switched off.
 */
#include "core/AutoStartGame.h"

#include "platform/headless/Harness.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(AutoStartGame, PressesTheTitleStartOnceTheTimeIsPastItsLimitAndOnEveryFrameAfter)
{
    Harness harness{{QM_BUILD_DIR "/resources", QM_SOURCE_DIR "/assets/layouts", nullptr}};
    Object& holder = harness.engine().root().addChild(Object::create("NovelTitle"));
    holder.setActive(false);
    auto& starter = holder.add<AutoStartGame>();
    int presses = 0;
    starter.title = [&presses] { ++presses; };

    struct Case {
        float limit;
        int first_press;  // frame after enabling
    };
    // With a first frame at time 0 and 60 frames a second, frame 7 stands at 0.1 s and frame 8 is
    // the first past it.
    for (Case c : {Case{0, 2}, Case{0.1f, 8}}) {
        SCOPED_TRACE(c.limit);
        starter.timeLimit = c.limit;
        presses = 0;
        holder.setActive(true);
        harness.step(c.first_press - 1);
        EXPECT_EQ(presses, 0);
        harness.step();
        EXPECT_EQ(presses, 1);
        harness.step(3);
        EXPECT_EQ(presses, 4);
        holder.setActive(false);
        harness.step(3);
        EXPECT_EQ(presses, 4);
    }
}

}
}
