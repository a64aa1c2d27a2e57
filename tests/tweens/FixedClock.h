#pragma once

#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"

namespace qm::testing {

// The frame order of the engine, with nothing but the clock, routines and tweens in it.
struct FixedClock {
    Time time;
    RoutineScheduler routines{time};
    TweenManager tweens{time};

    void frame()
    {
        time.beginFrame(Time::kFixedStep);
        routines.step();
        tweens.step();
        routines.runEndOfFrame();
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            frame();
    }
};

}
