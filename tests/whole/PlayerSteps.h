#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayedGame.h"
#include "platform/engine/Label.h"
#include "platform/text/TextEngine.h"

namespace qm::testing {

// Taps as a player gives them: each waits until its target takes taps and what holds it has
// faded in.
class PlayerSteps {
public:
    static constexpr char const* kReaderBack = "NovelLayer/NovelPlayer/Game/Window/Buttons/Back";

    explicit PlayerSteps(PlayedGame& game) : game_(game) {}
    void tap(std::string const& path)
    {
        ASSERT_EQ(game_.untilTappable(path), "") << "before tapping " << path << " on " << game_.screen();
        // A pop-up takes taps once its fade-in (a quarter of a second) is over.
        game_.frame(20);
        ASSERT_EQ(game_.untilTappable(path), "") << "before tapping " << path << " on " << game_.screen();
        game_.harness().tap(path);
    }
    void taps(std::vector<std::string> const& paths)
    {
        for (std::string const& path : paths)
            ASSERT_NO_FATAL_FAILURE(tap(path));
    }
    // Frames until the screen shown is `name`, then those of the header's fade.
    void until(std::string const& name)
    {
        for (int frame = 0; frame < 1200 && game_.screen() != name; ++frame)
            game_.frame();
        ASSERT_EQ(game_.screen(), name);
        game_.frame(40);
    }
    // The settings' reading mode and language pop-up: "Novel" switches the mode, "GengoBg" the
    // language. Opened from the header of the screen shown.
    void switchInSettings(std::string const& what)
    {
        ASSERT_NO_FATAL_FAILURE(taps({"TopMenu/SceneTitle/Info", "PopUpLayer/Kyotu/Bg/Setting", "U7/Body/Menu/Gengo",
            "PopUpLayer/U7_GengopopUp/Bg/" + what, "PopUpLayer/U7_GengopopUp/Bg/Close", "U7/Body/SceneTitle/Back"}));
        game_.frame(30);
    }
    std::string text(std::string const& path) { return plainText(game_.engine().require(path).need<Label>().text()); }

private:
    PlayedGame& game_;
};

}
