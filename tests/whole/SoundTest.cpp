// What a player hears: each screen's music, faded in at every change; a sound for every tap and
// every pop-up; nothing while the game is paused; the volumes and the mute of the sound panel.
// The headless audio notes what would play.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "PlayedGame.h"

namespace qm {
namespace {

bool contains(std::vector<std::string> const& lines, std::string const& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Frames until the music asked for is `track`, bounded by real time; whether it came.
bool untilMusic(testing::PlayedGame& game, std::string const& track)
{
    auto const give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (game.audio().music() != track) {
        if (std::chrono::steady_clock::now() > give_up)
            return false;
        game.frame();
    }
    return true;
}

// Taps `path` and waits for `next` to take taps; a pop-up still fading in takes no tap, so the tap
// is made again until it is taken (bounded by real time). Empty when `next` came, else why not.
std::string tapOn(testing::PlayedGame& game, std::string const& path, std::string const& next)
{
    auto const give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        if (std::string why = game.untilTappable(path); !why.empty())
            return why;
        game.harness().tap(path);
        for (int frame = 0; frame < 60; ++frame) {
            Object* const target = game.engine().find(next);
            if (target && testing::whyNotTappable(game.engine(), *target).empty())
                return {};
            game.frame();
        }
        if (std::chrono::steady_clock::now() > give_up)
            return next + " never took taps after " + path;
    }
}

TEST(Sound, AFirstStartPlaysTheHomeTrackAndSoundsItsPopUpAndTaps)
{
    testing::PlayedGame game("sound-first-start");
    ASSERT_TRUE(game.acceptTerms());
    ASSERT_TRUE(untilMusic(game, "home"));
    std::vector<std::string> const played = game.audio().played();
    // The first music of the game fades in; the terms pop up and are tapped.
    auto const first_music = std::find_if(played.begin(), played.end(), [](std::string const& l) { return l.starts_with("music"); });
    ASSERT_NE(first_music, played.end());
    EXPECT_EQ(*first_music, "music home 1.2");
    EXPECT_TRUE(contains(played, "sound popup"));
    EXPECT_TRUE(contains(played, "sound tap"));
    EXPECT_EQ(game.takeErrors(), std::vector<std::string>{});
}

TEST(Sound, EveryScreenHasItsTrackAndAChangeIsAFade)
{
    struct Case {
        char const* name;
        std::vector<char const*> taps;  // from the home screen
        char const* track;
    };
    Case const cases[] = {
        {"shop", {"U1/Pages/Viewport/Content/Menu/GoShop"}, "shop"},
        {"room", {"U1/Pages/Viewport/Content/Menu/GoRoom"}, "room"},
        // The first pair shown is the confectioners'; its theme plays once its volumes open.
        {"main story", {"U1/Pages/Viewport/Content/Menu/GoMain", "U2_1/Body/Info/GoVolumes"}, "pair_kashi"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        testing::PlayedGame game("sound-screens");
        ASSERT_TRUE(game.acceptTerms());
        ASSERT_TRUE(untilMusic(game, "home"));
        game.audio().take();
        for (char const* path : c.taps) {
            ASSERT_EQ(game.untilTappable(path), "");
            game.harness().tap(path);
        }
        ASSERT_TRUE(untilMusic(game, c.track));
        std::vector<std::string> const heard = game.audio().take();
        EXPECT_TRUE(contains(heard, std::string("music ") + c.track + " 1.2")) << ::testing::PrintToString(heard);
    }
}

TEST(Sound, APauseHoldsEverythingAndNothingPlaysUntilTheGameComesBack)
{
    testing::PlayedGame game("sound-pause");
    ASSERT_TRUE(game.acceptTerms());
    ASSERT_TRUE(untilMusic(game, "home"));
    game.audio().take();
    game.engine().setPaused(true);
    ASSERT_EQ(game.untilTappable("U1/Pages/Viewport/Content/Menu/GoShop"), "");
    game.harness().tap("U1/Pages/Viewport/Content/Menu/GoShop");
    std::vector<std::string> const paused = game.audio().take();
    EXPECT_EQ(paused.front(), "pause");
    EXPECT_FALSE(contains(paused, "sound tap"));
    game.engine().setPaused(false);
    ASSERT_TRUE(untilMusic(game, "shop"));
    EXPECT_TRUE(contains(game.audio().take(), "resume"));
}

TEST(Sound, TheSoundPanelOfTheSettingsMutesAtOnceAndKeepsIt)
{
    testing::PlayedGame game("sound-panel");
    ASSERT_TRUE(game.acceptTerms());
    ASSERT_TRUE(untilMusic(game, "home"));
    game.audio().take();
    std::vector<char const*> const path = {"U1/Pages/Viewport/Content/Menu/GoShop", "TopMenu/SceneTitle/Info",
        "PopUpLayer/Kyotu/Bg/Setting", "U7/Body/Menu/Reading", "PopUpLayer/Prefs/SoundButton",
        "PopUpLayer/SoundPrefs/Rows/Music/Medium", "PopUpLayer/SoundPrefs/Rows/Mute/Muted"};
    for (size_t step = 0; step + 1 < path.size(); ++step)
        ASSERT_EQ(tapOn(game, path[step], path[step + 1]), "");
    game.harness().tap(path.back());
    std::vector<std::string> const heard = game.audio().take();
    EXPECT_TRUE(contains(heard, "volumes 0.7 0.8 1.0")) << ::testing::PrintToString(heard);
    EXPECT_EQ(heard.back(), "volumes 0.7 0.8 1.0 muted");
    EXPECT_TRUE(game.audio().volumes().muted);
    // Muted, a tap makes no sound.
    game.harness().tap("PopUpLayer/SoundPrefs/Close");
    EXPECT_FALSE(contains(game.audio().take(), "sound tap"));
    EXPECT_EQ(game.takeErrors(), std::vector<std::string>{});
}

}
}
