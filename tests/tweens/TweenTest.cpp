/*
 * Checks tweens frame by frame on a FixedClock, which holds the time, the tweens and the routines
 * that are stepped together. A test builds a chain on a handle, lets some frames pass, then
 * compares the target's value, the log of callbacks or the frame of the completion. Durations are
 * in seconds and a frame is a sixtieth of one, so 0.25 is due in frame 15 and expected frames can
 * be added up by hand. The token given to create() decides whose tweens kill() ends; a tween also
 * ends once its token has expired.
 */
#include "platform/engine/Tween.h"

#include "FixedClock.h"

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

// A value that tweens change, with a liveness token standing for the object that holds it.
struct Target {
    // The only lasting owner of the number: resetting it expires the token, the getter and the
    // setter, which is how a test destroys a target.
    std::shared_ptr<double> value = std::make_shared<double>(0);
    int sets = 0;

    std::weak_ptr<void const> token() const { return value; }
    TweenHandle::Getter get()
    {
        // Held weakly, so that a tween does not keep its own target alive. The result of lock() is
        // not checked: a call after the target is gone would dereference null, so a tween has to
        // look at its token first.
        return [v = std::weak_ptr<double>(value)] { return *v.lock(); };
    }
    TweenHandle::Setter set()
    {
        // Captures this for the count, so the Target must stay at its address as long as a tween
        // holds the setter.
        return [this, v = std::weak_ptr<double>(value)](double x) {
            ++sets;
            *v.lock() = x;
        };
    }
};

class TweenTest : public ::testing::Test {
public:
    // Public because lambdas in the tests reach these members through a TweenTest&, which
    // protected access would not allow from the class that TEST_F derives.
    FixedClock clock;
    Target a;
    Target b;
    std::vector<std::string> events;

    std::function<void()> note(std::string what)
    {
        // The frame is read when the callback runs, not when it is made, and from the fixture's
        // clock: tweens on a local clock would log the wrong number.
        return [this, what] { events.push_back(what + " @" + std::to_string(clock.time.frameCount())); };
    }
};

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne)
{
    // The value at one half tells the curves apart: InCubic gives 0.5 cubed, 0.125, and OutCubic
    // mirrors it as 0.875. The Back eases leave the range from 0 to 1, so an eased value must not
    // be clamped.
    struct Case {
        Ease ease;
        double at_half;
    } const cases[] = {
        {Ease::Linear, 0.5},
        {Ease::InQuad, 0.25},
        {Ease::OutQuad, 0.75},
        {Ease::InOutQuad, 0.5},
        {Ease::InCubic, 0.125},
        {Ease::OutCubic, 0.875},
        {Ease::InOutCubic, 0.5},
        {Ease::InBack, -0.0876975},
        {Ease::OutBack, 1.0876975},
    };
    for (auto const& c : cases) {
        EXPECT_NEAR(applyEase(c.ease, 0), 0, 1e-12) << static_cast<int>(c.ease);
        EXPECT_NEAR(applyEase(c.ease, 1), 1, 1e-12) << static_cast<int>(c.ease);
        EXPECT_NEAR(applyEase(c.ease, 0.5), c.at_half, 1e-6) << static_cast<int>(c.ease);
    }
}

struct ChainCase {
    char const* name;
    double time_scale;
    // Adds the steps to a handle that already exists; the loop below attaches the completion
    // afterwards.
    std::function<void(TweenHandle&, Target&)> build;
    // Frame of the completion; 0 for not within 600 frames.
    std::uint64_t completes_in;
    // Compared exactly, without a tolerance: a finished step has to leave its end value itself,
    // not the last interpolated one.
    double final_value;
};

TEST_F(TweenTest, ChainsEndExactlyWhenTheirDurationsHavePassed)
{
    ChainCase const cases[] = {
        {"a quarter-second fade", 1, [](TweenHandle& t, Target& x) { t.to(x.get(), x.set(), 1, 0.25); }, 15, 1},
        {"fade, pause, move", 1,
            [](TweenHandle& t, Target& x) {
                // 15 frames of fade, 6 of waiting and 30 of moving make the 51 expected below.
                t.to(x.get(), x.set(), 1, 0.25).wait(0.1).to(x.get(), x.set(), -3, 0.5, Ease::OutBack);
            },
            51, -3},
        {"leftover time carries into the next step", 1,
            [](TweenHandle& t, Target& x) {
                // Ten steps of 0.01 s are 0.1 s, so 6 frames. If each step began on a fresh frame
                // and dropped the rest of the last one, the chain would take 10.
                for (int i = 1; i <= 10; ++i)
                    t.to(x.get(), x.set(), i, 0.01, Ease::Linear);
            },
            6, 10},
        {"zero-length steps finish in the first frame", 1,
            [](TweenHandle& t, Target& x) { t.to(x.get(), x.set(), 2, 0).call([] {}).wait(0); }, 1, 2},
        {"no steps at all", 1, [](TweenHandle&, Target&) {}, 1, 0},
        {"scaled fade at half speed", 0.5, [](TweenHandle& t, Target& x) { t.to(x.get(), x.set(), 1, 0.25); }, 30,
            1},
        {"scaled fade while time stands still", 0,
            [](TweenHandle& t, Target& x) { t.to(x.get(), x.set(), 1, 0.25); }, 0, 0},
    };
    for (auto const& c : cases) {
        // A clock for each case, so that frame counts start afresh and the time scale of one case
        // does not reach the next.
        FixedClock local;
        local.time.setTimeScale(c.time_scale);
        Target x;
        std::optional<std::uint64_t> completed;
        auto tween = local.tweens.create(x.token());
        c.build(tween, x);
        tween.onComplete([&] { completed = local.time.frameCount(); });
        // Stops at the completion, so the value checked below is the one of that very frame.
        for (int i = 0; i < 600 && !completed; ++i)
            local.frame();
        if (c.completes_in == 0) {
            EXPECT_FALSE(completed) << c.name;
            EXPECT_TRUE(tween.isActive()) << c.name;
        } else {
            // A chain that never completed reads as frame 0 here, which no case in this branch
            // expects.
            EXPECT_EQ(completed.value_or(0), c.completes_in) << c.name;
            EXPECT_FALSE(tween.isActive()) << c.name;
        }
        EXPECT_EQ(*x.value, c.final_value) << c.name;
    }
}

TEST_F(TweenTest, AStepStartsFromTheValueItFindsWhenItBegins)
{
    *a.value = 10;
    // The wait takes frames 1 to 6 and the fade the 15 after them, so it ends in frame 21.
    clock.tweens.create(a.token()).wait(0.1).to(a.get(), a.set(), 0, 0.25, Ease::Linear);
    clock.frames(5);
    EXPECT_EQ(*a.value, 10);
    *a.value = 4;  // changed during the wait: the fade starts from here in frame 6
    clock.frames(4);
    // Frame 9 is 3 frames into the fade: 4 * (1 - 3/15) = 3.2. Had the start been taken when the
    // chain was built, it would be 8.
    EXPECT_NEAR(*a.value, 4 * (1 - 3.0 / 15), 1e-9);
    clock.frames(11);
    EXPECT_NEAR(*a.value, 4 * (1 - 14.0 / 15), 1e-9);
    clock.frame();
    EXPECT_EQ(*a.value, 0);
}

TEST_F(TweenTest, CompletionsComeInTheOrderTheyFallDue)
{
    clock.tweens.create(a.token()).to(a.get(), a.set(), 1, 0.5).onComplete(note("slow"));
    clock.tweens.create(b.token()).to(b.get(), b.set(), 1, 0.25).call(note("fast step")).onComplete(note("fast"));
    clock.tweens.delayedCall(a.token(), 0.25, note("delayed"));
    // Due in frame 15 like the two before it; its completion creates a new tween while the tweens
    // are being stepped. That one counts from frame 15 and falls due in frame 30, after "slow",
    // which was created first.
    clock.tweens.create(b.token())
        .to(b.get(), b.set(), 1, 0.25)
        .onComplete([this] { clock.tweens.create(b.token()).wait(0.25).onComplete(note("chained")); });
    clock.frames(40);
    EXPECT_EQ(events, (std::vector<std::string>{"fast step @15", "fast @15", "delayed @15", "slow @30", "chained @30"}));
}

TEST_F(TweenTest, ATweenCreatedDuringAFrameStartsAtThatFramesTime)
{
    clock.frames(2);
    clock.time.beginFrame(Time::kFixedStep);  // frame 3: a tap handler starts a fade
    clock.tweens.create(a.token()).to(a.get(), a.set(), 1, 0.25).onComplete(note("faded"));
    // The step of the frame in which the tween was made must not advance it: the value stays 0 and
    // the 15 frames count from frame 3, ending in frame 18.
    clock.tweens.step();
    EXPECT_EQ(*a.value, 0);
    clock.frames(15);
    EXPECT_EQ(events, std::vector<std::string>{"faded @18"});
}

TEST_F(TweenTest, DelayedCallsInRealTimeRunWhileTimeStandsStill)
{
    clock.time.setTimeScale(0);
    // Without a TimeMode a delayed call counts real time, so a time scale of 0 does not hold it
    // up; the scaled one below never falls due.
    clock.tweens.delayedCall(a.token(), 0.5, note("real"));
    clock.tweens.delayedCall(a.token(), 0.5, note("scaled"), TimeMode::Scaled);
    clock.frames(60);
    EXPECT_EQ(events, std::vector<std::string>{"real @30"});
}

TEST_F(TweenTest, KillingATargetStopsItsTweensWithoutCallingBack)
{
    auto fade = clock.tweens.create(a.token()).to(a.get(), a.set(), 1, 0.25).call(note("a step"));
    clock.tweens.delayedCall(a.token(), 0.1, note("a delayed"));
    clock.tweens.create(b.token()).to(b.get(), b.set(), 1, 0.25).onComplete(note("b"));
    // Before the delayed call (frame 6) and the step's call (frame 15), so both are still pending
    // at the kill.
    clock.frames(3);
    double where = *a.value;
    EXPECT_TRUE(clock.tweens.isTweening(a.token()));

    clock.tweens.kill(a.token());
    EXPECT_FALSE(fade.isActive());
    EXPECT_FALSE(clock.tweens.isTweening(a.token()));
    EXPECT_TRUE(clock.tweens.isTweening(b.token()));
    clock.frames(20);
    EXPECT_EQ(*a.value, where);
    EXPECT_EQ(events, std::vector<std::string>{"b @15"});
    EXPECT_EQ(clock.tweens.activeCount(), 0u);
}

TEST_F(TweenTest, KillingOneComponentsTweensLeavesTheOtherComponentsOfItsObject)
{
    struct Panel {
        double alpha = 0;
        double x = 0;
    };
    auto panel = std::make_shared<Panel>();
    // Aliasing pointers: both tokens share the panel's ownership and expire with it, but each
    // points at its own member. Killing has to compare the addresses, since comparing owners would
    // end both tweens.
    std::weak_ptr<void const> group = std::shared_ptr<void const>(panel, &panel->alpha);
    std::weak_ptr<void const> rect = std::shared_ptr<void const>(panel, &panel->x);
    Panel* p = panel.get();
    clock.tweens.create(group).to([p] { return p->alpha; }, [p](double v) { p->alpha = v; }, 1, 0.25);
    clock.tweens.create(rect).to([p] { return p->x; }, [p](double v) { p->x = v; }, 100, 0.25);
    clock.tweens.kill(group);
    clock.frames(15);
    EXPECT_EQ(p->alpha, 0);
    EXPECT_EQ(p->x, 100);
}

TEST_F(TweenTest, ATweenWhoseTargetIsGoneIsDroppedWithoutCallingBack)
{
    struct Case {
        char const* name;
        // The fade covers frames 1 to 15 and the wait 16 to 30, so 5 falls in the first and 20 in
        // the second.
        int frames_before_gone;
    } const cases[] = {
        {"gone before the first frame", 0},
        {"gone during the first step", 5},
        {"gone during the wait", 20},
    };
    for (auto const& c : cases) {
        FixedClock local;
        Target x;
        std::vector<std::string> called;
        local.tweens.create(x.token())
            .to(x.get(), x.set(), 1, 0.25)
            .wait(0.25)
            .call([&] { called.push_back("step"); })
            .onComplete([&] { called.push_back("complete"); });
        local.frames(c.frames_before_gone);
        int sets = x.sets;
        x.value.reset();  // the setter would write through a dead pointer if it were called
        // More than the 30 frames of the whole chain, so even the case with no frame before would
        // have called back by now.
        local.frames(40);
        EXPECT_EQ(x.sets, sets) << c.name;
        EXPECT_TRUE(called.empty()) << c.name;
        EXPECT_EQ(local.tweens.activeCount(), 0u) << c.name;
    }
    // A token that is already expired gives a handle that is not active from the start.
    EXPECT_FALSE(clock.tweens.create(std::weak_ptr<int>()).isActive());
}

TEST_F(TweenTest, ACallStepMayEndItsOwnChain)
{
    struct Case {
        char const* name;
        // Runs inside the chain's own call step, so the tween may vanish while its callback is
        // still on the stack.
        std::function<void(TweenTest&, TweenHandle&)> in_step;
    } const cases[] = {
        {"kills its tween", [](TweenTest&, TweenHandle& self) { self.kill(); }},
        {"kills its target's tweens", [](TweenTest& t, TweenHandle&) { t.clock.tweens.kill(t.a.token()); }},
        {"destroys its target", [](TweenTest& t, TweenHandle&) { t.a.value.reset(); }},
    };
    for (auto const& c : cases) {
        events.clear();
        // A fresh target, as the last case may have destroyed the value and its token.
        a = Target{};
        TweenHandle self = clock.tweens.create(a.token());
        // The lambda refers to self and c, which outlive the frames run below.
        self.wait(0.1).call([&] { c.in_step(*this, self); }).call(note("next step")).onComplete(note("complete"));
        clock.frames(10);
        EXPECT_TRUE(events.empty()) << c.name;
        EXPECT_FALSE(self.isActive()) << c.name;
    }
}

TEST_F(TweenTest, AJumpArcsAboveItsPathAndLandsOnTheEnd)
{
    auto point = std::make_shared<Vec2>(Vec2{0, 100});
    std::vector<Vec2> seen;
    auto get = [point] { return *point; };
    auto set = [point, &seen](Vec2 p) {
        *point = p;
        seen.push_back(p);
    };
    clock.tweens.create(point).jump(get, set, {60, 40}, 30, 2, 1.0, Ease::Linear);
    // A quarter of the way: the straight path is at (15, 85), and the first of two hops is at its
    // full height of 30.
    clock.frames(15);  // top of the first hop
    EXPECT_NEAR(point->x, 15, 1e-4);
    EXPECT_NEAR(point->y, 85 + 30, 1e-4);
    clock.frames(15);  // between the hops: on the straight path
    EXPECT_NEAR(point->x, 30, 1e-4);
    EXPECT_NEAR(point->y, 70, 1e-4);
    clock.frames(30);
    EXPECT_EQ(*point, (Vec2{60, 40}));
    // One call of the setter for each of the 60 frames.
    EXPECT_EQ(seen.size(), 60u);
}

TEST_F(TweenTest, RoutinesCanWaitForATween)
{
    std::optional<std::uint64_t> resumed;
    auto fade = clock.tweens.create(a.token()).to(a.get(), a.set(), 1, 0.25);
    // What it needs comes as parameters, which the coroutine keeps in its own frame; captures
    // would last only as long as the lambda object.
    auto waiter = [](TweenHandle tween, FixedClock& c, std::optional<std::uint64_t>& out) -> Routine {
        co_await finished(tween);
        out = c.time.frameCount();
    };
    clock.routines.start(a.token(), "waiter", waiter(fade, clock, resumed));
    clock.frames(16);
    EXPECT_EQ(resumed, 16u);  // routines run before tweens: the next frame sees the end
}

TEST_F(TweenTest, RefusesNegativeDurationsAndJumpsWithoutHops)
{
    auto tween = clock.tweens.create(a.token());
    EXPECT_THROW(tween.to(a.get(), a.set(), 1, -0.1), std::invalid_argument);
    EXPECT_THROW(tween.wait(-1), std::invalid_argument);
    // A height of 1, no hops and a duration of 1: only the number of hops is at fault.
    EXPECT_THROW(tween.jump([] { return Vec2{}; }, [](Vec2) {}, {}, 1, 0, 1), std::invalid_argument);
}

}
}
