/*
 * Checks the loading overlay frame by frame at 60 frames a second: the splash at start-up, shows
 * and hides with their timings, and the flash that some fades trigger. LoadingFixture adds a log
 * sink that keeps the overlay's lines, so a test can compare what was logged with what is visible.
 * LoadingScreenTest first runs the splash out and clears both logs, while the splash tests begin
 * right after the start-up frame. The title's calls, recorded by the base fixture, show when the
 * splash hands over.
 */
#include "GameFixture.h"

#include "core/LoadingScreen.h"

#include <gmock/gmock.h>

#include <functional>
#include <map>

namespace qm {
namespace {

using ::testing::ElementsAre;
using testing::GameFixture;

// The splash of start-up: 1 s held, then an 0.3 s fade.
constexpr int kSplashFrames = 79;

class LoadingFixture : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Added after the base SetUp has run the start-up frame, so lines logged during that frame
        // are not in the list.
        lines_sink_ = log::addSink([this](log::Level, std::string_view line) {
            if (line.starts_with("Loading"))
                lines.emplace_back(line);
        });
    }
    void TearDown() override
    {
        // The sink writes into this object, so it is removed before the fixture is destroyed.
        log::removeSink(lines_sink_);
        GameFixture::TearDown();
    }

    LoadingScreen& loading() { return LoadingScreen::Instance(); }
    Object& overlay() { return harness.require("Loading/Overlay"); }
    float overlayAlpha() { return overlay().need<OpacityGroup>().alpha; }
    bool overlayShown() { return overlay().activeSelf(); }

    std::vector<std::string> lines;

private:
    int lines_sink_ = 0;
};

TEST_F(LoadingFixture, TheSplashHoldsOneSecondFadesAndThenStartsTheTitle)
{
    // The controller started in the first frame: the title got its texts, the splash is up.
    EXPECT_THAT(calls, ElementsAre("U20.init hidden alpha=100"));
    // From here on the list must stay empty until the fade is over, which shows that the title
    // doesn't start early.
    calls.clear();
    EXPECT_THAT(lines, ElementsAre());  // the splash's line came with the start-up frame
    EXPECT_TRUE(overlayShown());
    EXPECT_EQ(overlayAlpha(), 1);
    EXPECT_TRUE(harness.isActive("Loading/Overlay/Splash"));
    EXPECT_TRUE(loading().appearing);
    EXPECT_FALSE(loading().showing);

    loading().Hide();  // the splash does not count as shown
    EXPECT_THAT(lines, ElementsAre());

    // The hold takes 60 frames after the start-up frame: 59 here and one more below, which clears
    // appearing while the opacity is still 1.
    harness.step(59);
    EXPECT_EQ(overlayAlpha(), 1);
    EXPECT_TRUE(loading().appearing);
    harness.step();  // 1 s after the splash began
    EXPECT_FALSE(loading().appearing);
    EXPECT_EQ(overlayAlpha(), 1);
    harness.step();
    EXPECT_LT(overlayAlpha(), 1);
    // The fade takes 18 frames, 61 to 78: one was stepped above, these 16 lead to frame 77 with
    // the overlay still up, and the next one ends it.
    harness.step(16);
    EXPECT_TRUE(overlayShown());
    EXPECT_TRUE(calls.empty());
    harness.step();  // 0.3 s of fade
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(overlayAlpha(), 0);
    EXPECT_THAT(calls, ElementsAre("U20.StartScene hidden alpha=100"));
}

struct SplashShow {
    char const* name;
    int at;  // frame after the start-up frame
    std::function<void(LoadingScreen&)> show;
    bool shown_after;  // the overlay is up 2 s after start-up
};

// GoogleTest finds this function through the type's namespace and prints the case by its name
// instead of its raw bytes.
void PrintTo(SplashShow const& c, std::ostream* out) { *out << c.name; }

class SplashShowTest : public LoadingFixture, public ::testing::WithParamInterface<SplashShow> {};

// A show that comes during the splash takes over the overlay, but the title must still start once,
// in frame 78, as if nothing had come between.
TEST_P(SplashShowTest, TakesThePanelAndTheTitleStillStartsOnTime)
{
    SplashShow const& c = GetParam();
    calls.clear();
    harness.step(c.at);
    c.show(loading());
    int const hand_over = kSplashFrames - 1;  // the frame after start-up that starts the title
    // For a show at frame 30 this steps 78 - 30 - 1 = 47 frames, up to frame 77, the last one
    // before the title starts.
    harness.step(hand_over - c.at - 1);
    EXPECT_TRUE(calls.empty());
    harness.step();
    EXPECT_THAT(calls, ElementsAre("U20.StartScene hidden alpha=100"));
    EXPECT_FALSE(harness.isActive("Loading/Overlay/Splash"));

    // Goes on to frame 120, 2 s after start-up. A flash from frame 30 is over by then, while a
    // show that hides itself after 3 s is still up.
    harness.step(120 - hand_over);
    EXPECT_EQ(overlayShown(), c.shown_after);
    if (c.shown_after) {
        EXPECT_EQ(overlayAlpha(), 1);
    }
    EXPECT_THAT(calls, ElementsAre("U20.StartScene hidden alpha=100"));
}

// The last argument takes each test's name from its case; GoogleTest accepts letters, digits and
// underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(DuringTheSplash, SplashShowTest,
    ::testing::Values(SplashShow{"AShowThatWaitsDuringTheHold", 30, [](LoadingScreen& l) { l.Show(true); }, true},
        SplashShow{"AShowThatHidesItselfDuringTheHold", 30, [](LoadingScreen& l) { l.Show(false); }, true},
        SplashShow{"AFlashDuringTheHold", 30, [](LoadingScreen& l) { l.ShowInstantly(); }, false},
        SplashShow{"AShowDuringTheSplashsFade", 70, [](LoadingScreen& l) { l.Show(true); }, true}),
    [](::testing::TestParamInfo<SplashShow> const& show) { return std::string(show.param.name); });

class LoadingScreenTest : public LoadingFixture {
protected:
    void SetUp() override
    {
        LoadingFixture::SetUp();
        // One frame more than the 78 that the splash needs after the start-up frame.
        harness.step(kSplashFrames);
        ASSERT_FALSE(overlayShown());
        calls.clear();
        lines.clear();
    }
};

// An action at frame n runs before that step, and results are counted in steps done. Fading in
// takes 12 steps and fading out 18, so a hide at 20 is gone at 38, and an automatic hide after 180
// steps is gone at 198. The flash fades in and straight out again: 12 + 18 = 30.
TEST_F(LoadingScreenTest, ShowAndHideFollowTheirTimings)
{
    struct Case {
        char const* name;
        std::map<int, std::function<void(LoadingScreen&)>> actions;  // before that frame
        int frames;
        int full_at;  // first frame at full opacity
        int gone_at;  // first frame the panel is inactive again; -1 never within `frames`
        std::vector<std::string> lines;
    };
    auto show = [](bool wait) { return [wait](LoadingScreen& l) { l.Show(wait); }; };
    auto hide = [](LoadingScreen& l) { l.Hide(); };
    auto instantly = [](LoadingScreen& l) { l.ShowInstantly(); };
    Case const cases[] = {
        {"a show without waiting hides itself 3 s later", {{0, show(false)}}, 240, 12, 198,
            {"Loading Show", "Loading hideed automatically", "Loading Hide"}},
        {"a hide during the fade-in waits for it", {{0, show(true)}, {6, hide}}, 60, 12, 31,
            {"Loading Show", "Loading Hide"}},
        {"a second show cancels the first one's automatic hide", {{0, show(false)}, {120, show(true)}}, 400, 12, -1,
            {"Loading Show", "Loading Show"}},
        {"a flash is gone 0.5 s after it began", {{0, instantly}}, 60, 12, 30, {"Loading Show instantly", "Loading Hide"}},
        {"a second hide does nothing", {{0, show(true)}, {20, hide}, {21, hide}}, 60, 12, 38,
            {"Loading Show", "Loading Hide"}},
        {"a hide with nothing shown does nothing", {{0, hide}}, 30, -1, -1, {}},
        {"a show during a hide's fade-out keeps the overlay", {{0, show(true)}, {20, hide}, {30, show(true)}}, 120, 12,
            -1, {"Loading Show", "Loading Hide", "Loading Show"}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // -1 stands for "didn't happen", the same value that the table uses.
        int full_at = -1;
        int gone_at = -1;
        bool was_shown = false;
        for (int frame = 0; frame < c.frames; ++frame) {
            if (auto action = c.actions.find(frame); action != c.actions.end())
                action->second(loading());
            harness.step();
            if (overlayShown())
                was_shown = true;
            if (full_at < 0 && overlayShown() && overlayAlpha() == 1)
                full_at = frame + 1;
            // Counts as gone only after it has been up; otherwise the hidden overlay before a show
            // would match at once.
            if (gone_at < 0 && was_shown && !overlayShown())
                gone_at = frame + 1;
        }
        EXPECT_EQ(full_at, c.full_at);
        EXPECT_EQ(gone_at, c.gone_at);
        EXPECT_EQ(lines, c.lines);
        // Leave the overlay hidden for the next case.
        loading().Hide();
        // 40 frames outlast the 18 of the fade-out, and the lines are cleared afterwards because a
        // hide logs one too.
        harness.step(40);
        lines.clear();
    }
}

TEST_F(LoadingScreenTest, TheRoomAndShopFadesFlashTheOverlay)
{
    struct Case {
        int mode;
        bool flash;
    };
    for (Case c : {Case{1, true}, Case{4142, true}, Case{2, false}, Case{91, false}, Case{0, false}}) {
        SCOPED_TRACE(c.mode);
        game->startFade(c.mode);
        // Checked before any step: a flash makes the overlay active within the call itself, though
        // its opacity still has to rise.
        EXPECT_EQ(overlayShown(), c.flash);
        EXPECT_EQ(lines, c.flash ? std::vector<std::string>{"Loading Show instantly"} : std::vector<std::string>{});
        // 60 frames are twice the length of a flash, so its closing line is logged before the list
        // is cleared for the next mode.
        harness.step(60);
        EXPECT_FALSE(overlayShown());
        lines.clear();
    }
}

}
}
