/*
 * Drives coroutines through a scheduler frame by frame and checks in which frame each wait ends
 * and how routines stop, fail or nest. Starting a routine runs it at once up to its first wait;
 * after that it moves on only when the clock's frame steps the scheduler. Every routine is tied to
 * an owner, whose end also ends the routine. Small routines count or log their progress, and a
 * flag set from a local's destructor shows when a coroutine frame is gone.
 */
#include "platform/engine/Routine.h"

#include "FixedClock.h"
#include "platform/base/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qm {
namespace {

using testing::FixedClock;

// Keeps the error lines written while it lives, and keeps them off stderr.
class ErrorLines {
public:
    ErrorLines()
    {
        log::setStderrEnabled(false);
        // The sink holds a pointer to this object, so the destructor must remove it before the
        // list of lines is destroyed.
        id_ = log::addSink([this](log::Level level, std::string_view line) {
            if (level == log::Level::Error)
                lines.emplace_back(line);
        });
    }
    ~ErrorLines()
    {
        log::removeSink(id_);
        log::setStderrEnabled(true);
    }
    std::vector<std::string> lines;

private:
    int id_ = 0;
};

// Sets a flag when the routine's frame is destroyed.
struct Alive {
    bool* destroyed;
    ~Alive() { *destroyed = true; }
};

class RoutineTest : public ::testing::Test {
protected:
    FixedClock clock;
    // The scheduler does not keep the owner alive: resetting this pointer is how a test makes the
    // owner disappear.
    std::shared_ptr<int> owner = std::make_shared<int>(0);
};

struct WaitCase {
    char const* name;
    // Takes the clock as an argument because each case runs on a clock of its own, which a
    // condition may need to read.
    std::function<detail::WaitAwaiter(FixedClock&)> wait;
    double time_scale;
    // Frame in which the routine resumes after a wait begun before frame 1; 0 for never
    // within 120 frames.
    std::uint64_t resumes_in;
};

// The wait function is taken by value, so the coroutine frame keeps its own copy while it is
// suspended.
Routine recordResume(FixedClock& clock, std::function<detail::WaitAwaiter(FixedClock&)> wait,
    std::optional<std::uint64_t>& resumed)
{
    co_await wait(clock);
    resumed = clock.time.frameCount();
}

// At 60 frames a second, 0.25 seconds is 15 frames, or 30 when time runs at half speed, and 7
// seconds is 420. With a time scale of 0 a scaled wait never ends, while real-time waits and
// conditions go on as usual.
TEST_F(RoutineTest, WaitsEndInTheExpectedFrame)
{
    int polls = 0;
    WaitCase const cases[] = {
        {"next frame", [](FixedClock&) { return nextFrame(); }, 1, 1},
        {"three frames", [](FixedClock&) { return frames(3); }, 1, 3},
        {"zero frames counts as one", [](FixedClock&) { return frames(0); }, 1, 1},
        {"a quarter second", [](FixedClock&) { return seconds(0.25); }, 1, 15},
        {"zero seconds waits for the next frame", [](FixedClock&) { return seconds(0); }, 1, 1},
        {"scaled wait at half speed", [](FixedClock&) { return seconds(0.25); }, 0.5, 30},
        {"scaled wait while time stands still", [](FixedClock&) { return seconds(0.25); }, 0, 0},
        {"real wait while time stands still", [](FixedClock&) { return realSeconds(0.25); }, 0, 15},
        {"seven seconds of real time", [](FixedClock&) { return realSeconds(7); }, 1, 420},
        {"condition true from the start is checked next frame",
            [](FixedClock&) { return until([] { return true; }); }, 1, 1},
        {"condition polled once a frame", [&](FixedClock&) { return until([&] { return ++polls == 4; }); }, 1, 4},
        {"condition on the frame count",
            [](FixedClock& c) { return until([&c] { return c.time.frameCount() == 9; }); }, 0, 9},
    };
    for (auto const& c : cases) {
        FixedClock local;
        local.time.setTimeScale(c.time_scale);
        polls = 0;
        std::optional<std::uint64_t> resumed;
        local.routines.start(owner, c.name, recordResume(local, c.wait, resumed));
        // The limit of 500 frames leaves room for the longest case, 420, and ends the loop for the
        // one that never resumes.
        for (int i = 0; i < 500 && !resumed; ++i)
            local.frame();
        if (c.resumes_in == 0)
            EXPECT_FALSE(resumed) << c.name;
        else
            EXPECT_EQ(resumed.value_or(0), c.resumes_in) << c.name;
    }
}

// Covers waits that could be over at once if they were checked in the frame they began in. Begun
// in frame 2, each must resume in frame 3.
TEST_F(RoutineTest, AWaitBegunDuringAFrameIsNotOverBeforeTheNextFrame)
{
    std::function<detail::WaitAwaiter(FixedClock&)> const waits[] = {
        [](FixedClock&) { return nextFrame(); },
        [](FixedClock&) { return seconds(0); },
        [](FixedClock&) { return until([] { return true; }); },
    };
    for (auto const& wait : waits) {
        FixedClock local;
        local.frame();
        std::optional<std::uint64_t> resumed;
        // Frame 2 is spelled out by hand, in the same order as in frame(), to start the routine
        // between the beginning of the frame and the scheduler's step.
        local.time.beginFrame(Time::kFixedStep);  // frame 2: a behaviour's update starts it
        local.routines.start(owner, "started in an update", recordResume(local, wait, resumed));
        local.routines.step();
        EXPECT_FALSE(resumed);
        local.tweens.step();
        local.routines.runEndOfFrame();
        local.frame();
        EXPECT_EQ(resumed, 3u);
    }
}

Routine script(FixedClock& clock, std::vector<std::string>& log)
{
    log.push_back("start");
    co_await nextFrame();
    log.push_back("frame " + std::to_string(clock.time.frameCount()));
    co_await endOfFrame();
    log.push_back("end of frame " + std::to_string(clock.time.frameCount()));
    co_await seconds(0.05);
    log.push_back("after 0.05 s: frame " + std::to_string(clock.time.frameCount()));
}

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenFrameByFrame)
{
    std::vector<std::string> log;
    auto handle = clock.routines.start(owner, "script", script(clock, log));
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    EXPECT_TRUE(handle.isRunning());

    clock.frames(4);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "frame 1", "end of frame 1", "after 0.05 s: frame 4"}));
    EXPECT_FALSE(handle.isRunning());
    EXPECT_EQ(clock.routines.runningCount(), 0u);
}

// Suspends once before it returns or throws, so the exception has to reach the awaiting routine
// from a later frame and not from the first call.
Routine inner(std::vector<std::string>& log, bool fail)
{
    log.push_back("inner begins");
    co_await frames(2);
    if (fail)
        throw std::runtime_error("inner failed");
    log.push_back("inner ends");
}

Routine outer(FixedClock& clock, std::vector<std::string>& log, bool fail)
{
    try {
        co_await inner(log, fail);
    } catch (std::runtime_error const& e) {
        log.push_back(std::string("caught: ") + e.what());
    }
    log.push_back("outer goes on in frame " + std::to_string(clock.time.frameCount()));
    co_await nextFrame();
    log.push_back("outer ends");
}

// The inner routine begins as soon as it is awaited. In frame 2 it ends or throws, and the outer
// one goes on in that same frame, without losing one. An exception caught by the outer routine
// counts as handled, so no error line may appear.
TEST_F(RoutineTest, AwaitingARoutineRunsItInPlaceAndPassesItsExceptionOn)
{
    struct Case {
        bool fail;
        std::vector<std::string> expected;
    } const cases[] = {
        {false, {"inner begins", "inner ends", "outer goes on in frame 2", "outer ends"}},
        {true, {"inner begins", "caught: inner failed", "outer goes on in frame 2", "outer ends"}},
    };
    for (auto const& c : cases) {
        ErrorLines errors;
        FixedClock local;
        std::vector<std::string> log;
        local.routines.start(owner, "outer", outer(local, log, c.fail));
        local.frames(3);
        EXPECT_EQ(log, c.expected) << c.fail;
        EXPECT_TRUE(errors.lines.empty());
    }
}

// Counts once when started and once per frame after that, so after n frames the count is n + 1. It
// has no end of its own, and the flag is set only when something destroys its frame.
Routine counting(int& count, bool& destroyed)
{
    Alive alive{&destroyed};
    for (;;) {
        ++count;
        co_await nextFrame();
    }
}

TEST_F(RoutineTest, StopAllEndsOnlyThatOwnersRoutinesAndDestroysTheirFrames)
{
    auto other = std::make_shared<std::string>("other");
    int mine = 0, theirs = 0, also_mine = 0;
    bool mine_gone = false, theirs_gone = false, also_mine_gone = false;
    clock.routines.start(owner, "mine", counting(mine, mine_gone));
    clock.routines.start(other, "theirs", counting(theirs, theirs_gone));
    clock.routines.start(owner, "also mine", counting(also_mine, also_mine_gone));
    clock.frames(2);

    // The flags are checked right after this call, with no frame in between: stopping from outside
    // destroys the frames at once.
    clock.routines.stopAll(owner);
    EXPECT_TRUE(mine_gone);
    EXPECT_TRUE(also_mine_gone);
    EXPECT_FALSE(theirs_gone);
    clock.frames(2);
    EXPECT_EQ(mine, 3);
    EXPECT_EQ(also_mine, 3);
    // One count at the start and one for each of the four frames.
    EXPECT_EQ(theirs, 5);
    EXPECT_EQ(clock.routines.runningCount(), 1u);
}

// The count rises in the inner routine while the handle belongs to the outer one, so stopping has
// to reach down through the await.
Routine waitsOnCounting(int& count, bool& outer_gone, bool& inner_gone)
{
    Alive alive{&outer_gone};
    co_await counting(count, inner_gone);
}

TEST_F(RoutineTest, StoppingARoutineDestroysTheSubroutineItAwaits)
{
    int count = 0;
    bool outer_gone = false, inner_gone = false;
    auto handle = clock.routines.start(owner, "outer", waitsOnCounting(count, outer_gone, inner_gone));
    clock.frames(2);
    EXPECT_EQ(count, 3);
    clock.routines.stop(handle);
    EXPECT_TRUE(inner_gone);
    EXPECT_TRUE(outer_gone);
    clock.frames(2);
    EXPECT_EQ(count, 3);
}

TEST_F(RoutineTest, TokensIntoOneObjectAreSeparateOwnersThatExpireTogether)
{
    struct Panel {
        int overlay = 0;
        int header = 0;
    };
    auto panel = std::make_shared<Panel>();
    // These pointers share the panel's reference count but hold the address of a member. They
    // therefore expire together with the panel, yet differ in address, which is what lets stopAll
    // end one without the other.
    std::weak_ptr<void const> overlay = std::shared_ptr<void const>(panel, &panel->overlay);
    std::weak_ptr<void const> header = std::shared_ptr<void const>(panel, &panel->header);
    int overlay_count = 0, header_count = 0;
    bool overlay_gone = false, header_gone = false;
    clock.routines.start(overlay, "overlay", counting(overlay_count, overlay_gone));
    clock.routines.start(header, "header", counting(header_count, header_gone));

    clock.routines.stopAll(overlay);
    EXPECT_TRUE(overlay_gone);
    EXPECT_FALSE(header_gone);
    clock.frame();
    panel.reset();
    clock.frame();
    EXPECT_TRUE(header_gone);
    // One count at the start and one in the single frame before the panel went. The next frame
    // drops the routine before it can count again.
    EXPECT_EQ(header_count, 2);
    EXPECT_EQ(overlay_count, 1);
}

// The routine counts at the start and in frame 1, then loses its owner and is dropped at the next
// step.
TEST_F(RoutineTest, RoutineOfAGoneOwnerIsDroppedWithoutResuming)
{
    int count = 0;
    bool destroyed = false;
    auto handle = clock.routines.start(owner, "counting", counting(count, destroyed));
    clock.frame();
    owner.reset();
    clock.frames(3);
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(handle.isRunning());

    bool never = false;
    // With an owner already gone, start returns a handle that is not running and the body is never
    // entered: the count stays at 2, though the routine would count before its first wait.
    EXPECT_FALSE(clock.routines.start(owner, "late", counting(count, never)).isRunning());
    EXPECT_EQ(count, 2);
}

// Targets come by reference because the list is still being filled after this routine has started.
// It is read only after the first wait, when it is complete.
Routine stopper(RoutineScheduler& routines, std::vector<RoutineHandle>& targets, std::weak_ptr<void const> self,
    int& steps)
{
    co_await nextFrame();
    for (auto const& target : targets)
        routines.stop(target);
    routines.stopAll(self);
    ++steps;  // a stopped routine runs on to its next wait
    co_await nextFrame();
    ++steps;
}

// Routines take their turns in starting order, so in frame 1 the stopper runs between its two
// targets. It also stops itself, which takes effect at its next wait, hence one step and not two.
TEST_F(RoutineTest, ARoutineMayStopOthersAndItselfWhileTheFrameRuns)
{
    int before = 0, after = 0, steps = 0;
    bool before_gone = false, after_gone = false;
    std::vector<RoutineHandle> targets;
    auto other = std::make_shared<int>(1);
    targets.push_back(clock.routines.start(other, "before", counting(before, before_gone)));
    clock.routines.start(owner, "stopper", stopper(clock.routines, targets, owner, steps));
    targets.push_back(clock.routines.start(other, "after", counting(after, after_gone)));

    clock.frames(3);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(before, 2);  // resumed in frame 1 before the stopper ran
    EXPECT_EQ(after, 1);   // stopped before its turn in frame 1
    EXPECT_TRUE(before_gone);
    EXPECT_TRUE(after_gone);
    EXPECT_EQ(clock.routines.runningCount(), 0u);
}

Routine failing(int& reached)
{
    co_await frames(2);
    ++reached;
    throw std::logic_error("no such panel");
}

Routine failingCondition()
{
    // The return type is spelled out because a lambda that only throws would otherwise be deduced
    // as returning void, which is no condition.
    co_await until([]() -> bool { throw std::out_of_range("bad index"); });
}

// The condition throws when first polled, in frame 1, and the other routine throws in frame 2, so
// the log order is the reverse of the starting order. Neither failure disturbs the survivor, which
// counts once at the start and in all four frames.
TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndIsReportedWithItsName)
{
    ErrorLines errors;
    int reached = 0, survivor = 0;
    bool survivor_gone = false;
    auto failed = clock.routines.start(owner, "U5_2/loadRoom", failing(reached));
    auto condition = clock.routines.start(owner, "U6/waitNews", failingCondition());
    clock.routines.start(owner, "survivor", counting(survivor, survivor_gone));
    clock.frames(4);

    EXPECT_EQ(reached, 1);
    EXPECT_FALSE(failed.isRunning());
    EXPECT_FALSE(condition.isRunning());
    EXPECT_EQ(survivor, 5);
    ASSERT_EQ(errors.lines.size(), 2u);
    EXPECT_EQ(errors.lines[0], "routine \"U6/waitNews\" ended by an exception: bad index");
    EXPECT_EQ(errors.lines[1], "routine \"U5_2/loadRoom\" ended by an exception: no such panel");
}

Routine waitsFor(RoutineHandle other, std::optional<std::uint64_t>& resumed, FixedClock& clock)
{
    co_await finished(std::move(other));
    resumed = clock.time.frameCount();
}

// The waiter is started second, so its turn comes after the script's. It sees the end in the same
// frame, 4, and need not wait for frame 5.
TEST_F(RoutineTest, AwaitingAStartedRoutineResumesOnceItHasEnded)
{
    std::vector<std::string> log;
    std::optional<std::uint64_t> resumed;
    auto first = clock.routines.start(owner, "script", script(clock, log));
    clock.routines.start(owner, "waiter", waitsFor(first, resumed, clock));
    clock.frames(3);
    EXPECT_FALSE(resumed);
    clock.frame();  // the script ends in frame 4, before the waiter's turn
    EXPECT_EQ(resumed, 4u);
}

}
}
