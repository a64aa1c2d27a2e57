/*
 * Times one frame of stepping routines and tweens that share a single clock. The load is built
 * once before the timed loop, so its cost stays out of the result. Each pass moves the clock
 * first, then steps the routines and the tweens against that new time.
 */
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace qm {
namespace {

Routine poll(int& counter)
{
    for (;;) {
        ++counter;
        co_await until([&counter] { return counter % 2 == 0; });
        co_await nextFrame();
    }
}

// One frame with 1,000 live tweens (fades and moves on 250 targets, some chained) and 200 live
// routines, half polling a condition and half waiting a frame.
void oneFrame(benchmark::State& state)
{
    Time time;
    RoutineScheduler routines(time);
    TweenManager tweens(time);

    std::vector<std::shared_ptr<double>> targets;
    for (int i = 0; i < 250; ++i)
        targets.push_back(std::make_shared<double>(0));
    auto startTween = [&](int i) {
        // Four tweens share each target: i = 3, 253, 503 and 753 all take target 3.
        auto& value = targets[i % targets.size()];
        std::weak_ptr<double> weak = value;
        auto get = [weak] { return *weak.lock(); };
        auto set = [weak](double x) { *weak.lock() = x; };
        tweens.create(value)
            .to(get, set, 1, 1e6, static_cast<Ease>(i % 9))
            .wait(1)
            .to(get, set, 0, 1e6)
            .onComplete([] {});
    };
    for (int i = 0; i < 1000; ++i)
        startTween(i);

    // Sized once and never grown, because each routine keeps a reference to its element across
    // suspensions and a reallocation would leave it dangling.
    std::vector<int> counters(200);
    for (int i = 0; i < 200; ++i)
        routines.start(targets[i], "poll", poll(counters[i]));

    for (auto _ : state) {
        time.beginFrame(Time::kFixedStep);
        routines.step();
        tweens.step();
        routines.runEndOfFrame();
    }
    state.counters["tweens"] = static_cast<double>(tweens.activeCount());
    state.counters["routines"] = static_cast<double>(routines.runningCount());
}
BENCHMARK(oneFrame);

}
}
