// The back key pressed while the game changes screens, as random play found: it waits for the
// change as a tap does, and one screen is shown after it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayedGame.h"
#include "core/SceneId.h"

namespace qm {
namespace {

TEST(QuickBack, TheBackKeyDuringAScreenChangeLeavesOneScreenShown)
{
    struct Case {
        char const* name;
        std::vector<char const*> taps;  // from the home screen; the last one changes the screen
        std::vector<std::string> shown; // once the change and the key are done
    };
    Case const cases[] = {
        // The full-screen fade of the room into its dress-up editor.
        {"room to dress-up", {"U1/Pages/Viewport/Content/Menu/GoRoom", "U5_1/Charas/Chara1", "U5_2/Menu/Handle",
             "U5_2/Menu/Kigae"}, {"U5_3"}},
        // A cross-fade between two screens.
        {"home to shop", {"U1/Pages/Viewport/Content/Menu/GoShop"}, {"U4_1"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        testing::PlayedGame game("quick-back");
        ASSERT_TRUE(game.acceptTerms());
        for (char const* path : c.taps) {
            ASSERT_EQ(game.untilTappable(path), "");
            game.harness().tap(path);
        }
        for (int frame = 0; frame < 3; ++frame) {
            game.harness().key(Key::Escape);
            game.frame();
        }
        game.frame(120);
        EXPECT_EQ(testing::shownScreens(game.engine()), c.shown);
        EXPECT_EQ(game.takeErrors(), std::vector<std::string>{});
    }
}

}
}
