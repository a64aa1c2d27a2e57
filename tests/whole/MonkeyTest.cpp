// Random play: from the real first start, seeded random taps (mostly on what takes taps), flicks,
// drags, two-finger touches, wheel turns and back keys over the whole canvas for some minutes of
// game time. An error line in the log, a crash, a state with no way out or a screen settled
// without its header (or with the autosave button of another screen) fails it with the seed and
// the last steps.
//
// QM_MONKEY_SEED replays a seed ("random": a new one; a fixed one by default); QM_MONKEY_MINUTES sets the minutes of game time (3 by default);
// QM_MONKEY_DUMP=FILE writes the object tree (and FILE.png, the screen) where the run fails.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <sstream>

#include "PlayedGame.h"
#include "app/AppLoop.h"
#include "core/SceneId.h"
#include "platform/engine/TreeDump.h"
#include "platform/engine/Engine.h"
#include "platform/engine/InputField.h"

// Built with AddressSanitizer, its report is followed by the last steps.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define QM_HAS_SANITIZER_CALLBACK 1
#endif

namespace qm {
namespace {

constexpr int kFramesAMinute = 3600;
// A screen that shows the same for this long is searched for a way out.
constexpr long kStillFrames = 40 * 60;
constexpr size_t kStepsKept = 40;
// A screen unchanged for this long has set its header up.
constexpr long kSettledFrames = 60;
// Two screens shown at once for longer than this is no transition.
constexpr long kTogetherFrames = 120;

// Kilobytes of a field of /proc/self/status ("VmRSS", "VmHWM").
long statusKb(std::string const& field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.starts_with(field + ":"))
            return std::atol(line.c_str() + field.size() + 1);
    return 0;
}

class Monkey {
public:
    Monkey(testing::PlayedGame& game, unsigned seed) : game_(game), random_(seed) {}

    long frames() const { return frames_; }
    std::set<std::string> const& visited() const { return visited_; }
    std::string lastSteps() const
    {
        std::string text;
        for (std::string const& step : steps_)
            text += "  " + step + "\n";
        return text;
    }

    // One random action and the frames after it; what went wrong, empty when nothing did.
    std::string act()
    {
        int const roll = between(0, 99);
        if (roll < 55)
            tapSomething();
        else if (roll < 68)
            tapAnywhere();
        else if (roll < 78)
            drag(between(2, 4));
        else if (roll < 83)
            drag(between(8, 20));
        else if (roll < 85)
            twoFingers();
        else if (roll < 88)
            wheel();
        else if (roll < 90)
            typeSomething();
        else
            back();
        run(between(1, 30));
        return check();
    }

    // A screen unchanged for long: some tap or the back key must lead somewhere else.
    std::string searchWayOut()
    {
        std::string const here = game_.screen();
        note("search a way out of " + here);
        back();
        run(60);
        if (game_.screen() != here)
            return "";
        // A swipe too: the home screen's second page has nothing to tap and goes back by a swipe.
        for (float y : {200.f, kCanvasHeight / 2, 1000.f}) {
            for (float dx : {300.f, -300.f}) {
                Vec2 const from{kCanvasWidth / 2 - dx / 2, y};
                note("swipe from " + text(from) + " by " + std::to_string(static_cast<int>(dx)));
                pointer(PointerEvent::Kind::Down, from);
                for (int i = 1; i <= 3; ++i)
                    pointer(PointerEvent::Kind::Move, from + Vec2{dx * static_cast<float>(i) / 3, 0});
                pointer(PointerEvent::Kind::Up, from + Vec2{dx, 0});
                run(60);
                if (game_.screen() != here || !testing::tappables(game_.engine()).empty())
                    return "";
            }
        }
        for (std::string const& path : testing::tappables(game_.engine())) {
            Object* const object = game_.engine().find(path);
            if (!object || !testing::whyNotTappable(game_.engine(), *object).empty())
                continue;
            note("tap " + path);
            game_.harness().tap(path);
            frames_ += 2;
            run(60);
            if (game_.screen() != here)
                return "";
        }
        dump();
        HitResult const hit = game_.engine().pointer().hitTest({kCanvasWidth / 2, kCanvasHeight / 2});
        return "no tap, swipe or back key leads anywhere from " + here + "; the middle of the screen is "
            + (hit.target ? hit.target->path() : std::string("nothing"));
    }

    // The object tree and the screen, where QM_MONKEY_DUMP says.
    void dump()
    {
        if (char const* file = std::getenv("QM_MONKEY_DUMP")) {
            std::ofstream(file) << dumpTree(game_.engine().root());
            writeScreenshot(game_.engine().captureScreen(), std::string(file) + ".png");
        }
    }

    bool stillTooLong() const { return frames_ - changed_at_ > kStillFrames; }

private:
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    Vec2 anywhere()
    {
        return {static_cast<float>(between(0, static_cast<int>(kCanvasWidth))),
            static_cast<float>(between(0, static_cast<int>(kCanvasHeight)))};
    }
    void note(std::string step)
    {
        steps_.push_back("frame " + std::to_string(frames_) + ": " + std::move(step));
        if (steps_.size() > kStepsKept)
            steps_.pop_front();
    }
    void run(int count)
    {
        for (int i = 0; i < count; ++i)
            frame();
    }
    void frame()
    {
        game_.frame();
        ++frames_;
        int shown_screens = 0;
        std::string names;
        for (SCENE_ID id : kRegisteredScenes) {
            // The settings and the favourite stories open over the screen that is there.
            if (id == SCENE_ID::U7 || id == SCENE_ID::U9)
                continue;
            Object* panel = game_.engine().find(sceneIdName(id));
            if (panel && panel->activeSelf()) {
                ++shown_screens;
                names += " " + sceneIdName(id);
            }
        }
        together_ = shown_screens > 1 ? together_ + 1 : 0;
        if (together_ == 1)
            together_names_ = names;
        std::string const now = game_.screen();
        if (now != screen_) {
            screen_ = now;
            changed_at_ = frames_;
            visited_.insert(now);
        }
    }
    void pointer(PointerEvent::Kind kind, Vec2 at, int64_t id = 0)
    {
        game_.harness().pointer(kind, at, id);
        frame();
    }
    std::string text(Vec2 at) { return std::to_string(static_cast<int>(at.x)) + " " + std::to_string(static_cast<int>(at.y)); }

    void tapSomething()
    {
        std::vector<std::string> const paths = testing::tappables(game_.engine());
        if (paths.empty())
            return tapAnywhere();
        std::string const& path = paths[static_cast<size_t>(between(0, static_cast<int>(paths.size()) - 1))];
        note("tap " + path);
        Vec2 const at = game_.engine().pointer().tapPoint(game_.engine().require(path));
        pointer(PointerEvent::Kind::Down, at);
        pointer(PointerEvent::Kind::Up, at);
    }
    void tapAnywhere()
    {
        Vec2 const at = anywhere();
        note("pointer down/up " + text(at));
        pointer(PointerEvent::Kind::Down, at);
        pointer(PointerEvent::Kind::Up, at);
    }
    // A flick (a few frames) or a slow drag, from anywhere in any direction.
    void drag(int steps)
    {
        Vec2 const from = anywhere();
        Vec2 const by{static_cast<float>(between(-400, 400)), static_cast<float>(between(-400, 400))};
        note("drag " + text(from) + " by " + text(by) + " in " + std::to_string(steps) + " frames");
        pointer(PointerEvent::Kind::Down, from);
        for (int i = 1; i <= steps; ++i)
            pointer(PointerEvent::Kind::Move, from + by * (static_cast<float>(i) / static_cast<float>(steps)));
        pointer(PointerEvent::Kind::Up, from + by);
    }
    void twoFingers()
    {
        Vec2 const a = anywhere();
        Vec2 const b = anywhere();
        note("two fingers " + text(a) + " and " + text(b) + (between(0, 1) ? ", cancelled" : ""));
        pointer(PointerEvent::Kind::Down, a, 0);
        pointer(PointerEvent::Kind::Down, b, 1);
        pointer(PointerEvent::Kind::Move, a + Vec2{30, -30}, 0);
        pointer(PointerEvent::Kind::Move, b + Vec2{-30, 30}, 1);
        if (between(0, 1)) {
            pointer(PointerEvent::Kind::Cancel, a, 0);
            pointer(PointerEvent::Kind::Cancel, b, 1);
        } else {
            pointer(PointerEvent::Kind::Up, b, 1);
            pointer(PointerEvent::Kind::Up, a, 0);
        }
    }
    void wheel()
    {
        Vec2 const at = anywhere();
        float const notches = static_cast<float>(between(-3, 3));
        note("wheel " + std::to_string(static_cast<int>(notches)) + " at " + text(at));
        game_.harness().send(WheelEvent{at, {0, notches}});
        frame();
    }
    // Text into the field that has the focus, when one has it.
    void typeSomething()
    {
        if (!game_.engine().focusedField())
            return back();
        static char const* const texts[] = {"yuzu@example.jp", "パスワード", "", "a,b;c!d", "12345678"};
        std::string const typed = texts[between(0, 4)];
        note("type \"" + typed + "\"");
        game_.harness().send(TextEvent{TextEvent::Kind::Commit, typed});
        frame();
        if (between(0, 1)) {
            game_.harness().submit();
            frame();
        }
    }
    void back()
    {
        note("key back");
        game_.harness().key(Key::Escape);
        frame();
    }
    std::string check()
    {
        // A transition shows two screens for a quarter of a second; longer, both take taps.
        if (together_ > kTogetherFrames)
            return "screens shown together for " + std::to_string(together_) + " frames:" + together_names_;
        std::vector<std::string> const errors = game_.takeErrors();
        if (!errors.empty())
            return "an error line: " + errors.front();
        // A screen settled long enough for its header's fade to be over.
        if (frames_ - changed_at_ > kSettledFrames)
            return game_.headerFault();
        return "";
    }

    testing::PlayedGame& game_;
    std::mt19937 random_;
    std::deque<std::string> steps_;
    std::set<std::string> visited_;
    std::string screen_;
    long frames_ = 0;
    long changed_at_ = 0;
    // Frames that more than one screen has been shown for, and which.
    long together_ = 0;
    std::string together_names_;
};

// On a crash or a sanitizer's report the steps that led there, best effort.
Monkey const* g_running = nullptr;
unsigned g_seed = 0;

void tellLastSteps()
{
    if (g_running)
        std::fprintf(stderr, "monkey seed %u, the last steps:\n%s", g_seed, g_running->lastSteps().c_str());
}

void onCrash(int signal)
{
    tellLastSteps();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS};

// Says the seed and the last steps however the run ends.
class CrashReport {
public:
    CrashReport(Monkey const& monkey, unsigned seed)
    {
        g_running = &monkey;
        g_seed = seed;
        for (int signal : kCrashSignals)
            std::signal(signal, onCrash);
#ifdef QM_HAS_SANITIZER_CALLBACK
        __sanitizer_set_death_callback(tellLastSteps);
#endif
    }
    ~CrashReport()
    {
        g_running = nullptr;
        for (int signal : kCrashSignals)
            std::signal(signal, SIG_DFL);
#ifdef QM_HAS_SANITIZER_CALLBACK
        __sanitizer_set_death_callback(nullptr);
#endif
    }
    CrashReport(CrashReport const&) = delete;
    CrashReport& operator=(CrashReport const&) = delete;
};

unsigned chosenSeed()
{
    char const* given = std::getenv("QM_MONKEY_SEED");
    // A fixed seed by default, so that a failure in the suite is the same failure on every run.
    if (!given || !*given)
        return 1647928584;
    if (std::string_view(given) == "random")
        return std::random_device{}();
    return static_cast<unsigned>(std::strtoul(given, nullptr, 10));
}

double chosenMinutes()
{
    char const* given = std::getenv("QM_MONKEY_MINUTES");
    return given && *given ? std::atof(given) : 3.0;
}

TEST(Monkey, RandomPlayNeverLogsAnErrorOrEndsWhereNothingLeadsOut)
{
    unsigned const seed = chosenSeed();
    double const minutes = chosenMinutes();
    std::cout << "monkey seed " << seed << " (QM_MONKEY_SEED=" << seed << " replays it), " << minutes
              << " minutes of game time" << std::endl;
    testing::PlayedGame game("monkey");
    // The real first start: the terms of use accepted as a player does.
    ASSERT_TRUE(game.acceptTerms());
    ASSERT_EQ(game.takeErrors(), std::vector<std::string>{});
    long const rss_at_start = statusKb("VmRSS");

    Monkey monkey(game, seed);
    CrashReport const report(monkey, seed);
    long const frames = static_cast<long>(minutes * kFramesAMinute);
    while (monkey.frames() < frames) {
        std::string problem = monkey.act();
        if (problem.empty() && monkey.stillTooLong())
            problem = monkey.searchWayOut();
        else if (!problem.empty())
            monkey.dump();
        ASSERT_EQ(problem, "") << "seed " << seed << ", at frame " << monkey.frames() << ", the last steps:\n"
                               << monkey.lastSteps();
    }
    std::string screens;
    for (std::string const& screen : monkey.visited())
        screens += " " + screen;
    std::cout << "frames " << monkey.frames() << ", screens visited " << monkey.visited().size() << ":" << screens
              << "\npeak resident " << statusKb("VmHWM") / 1024 << " MB, resident at the start "
              << rss_at_start / 1024 << " MB, at the end " << statusKb("VmRSS") / 1024 << " MB" << std::endl;
}

}
}
