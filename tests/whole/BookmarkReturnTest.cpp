// A bookmark read from the common menu over a screen, then left (the story's back, the list's
// back): the screen comes back as it was entered, its header with it, as a player found the news
// without one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerSteps.h"
#include "core/GameController.h"
#include "core/SceneId.h"

namespace qm {
namespace {

constexpr char const* kReaderBack = testing::PlayerSteps::kReaderBack;
constexpr char const* kHeaderBack = "TopMenu/SceneTitle/Back";

TEST(BookmarkReturn, TheScreenTheListWasOpenedOverComesBackWithItsHeader)
{
    testing::PlayedGame game("bookmark-return");
    ASSERT_TRUE(game.acceptTerms());
    testing::PlayerSteps player(game);
    // A bookmark in slot No.2 of the first chapter, then back to the home screen.
    ASSERT_NO_FATAL_FAILURE(player.taps({"U1/Pages/Viewport/Content/Menu/GoMain", "U2_1/Body/Info/GoVolumes",
        "U2_2/Body/List/Viewport/Content/1", "U2_3/Body/ReadButton", "NovelLayer/NovelPlayer/Game/Advance",
        "NovelLayer/NovelPlayer/Game/Window/Buttons/Save", "NovelLayer/U9_SioriPopUp/Bg/Siori",
        "NovelLayer/SaveLoad/Grid/Cell2/2/Bg", "NovelLayer/U9_SioriPopUp2/Bg/Yes"}));
    game.frame(30);
    game.harness().key(Key::Escape);
    ASSERT_NO_FATAL_FAILURE(player.taps({kReaderBack, kHeaderBack, kHeaderBack}));
    ASSERT_NO_FATAL_FAILURE(player.until("U1"));

    struct Case {
        char const* screen;
        std::vector<std::string> taps;  // from the home screen
    };
    Case const cases[] = {
        {"U6", {"U1/Pages/Viewport/Content/Menu/GoNews"}},
        {"U2_1", {"U1/Pages/Viewport/Content/Menu/GoMain"}},
        {"U3_1", {"U1/Pages/Viewport/Content/Menu/GoSub"}},
        {"U4_1", {"U1/Pages/Viewport/Content/Menu/GoShop"}},
        {"U5_1", {"U1/Pages/Viewport/Content/Menu/GoRoom"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.screen);
        ASSERT_NO_FATAL_FAILURE(player.taps(c.taps));
        ASSERT_NO_FATAL_FAILURE(player.until(c.screen));
        ASSERT_NO_FATAL_FAILURE(player.taps({"TopMenu/SceneTitle/Info", "PopUpLayer/Kyotu/Bg/Siori",
            "PopUpLayer/U9_SioriPopUp/Bg/Siori", "NovelLayer/SaveLoad/Grid/Cell2/2/Bg",
            "NovelLayer/U9_LoadPopUp/Bg/Yes", kReaderBack, "NovelLayer/SaveLoad/Top/Back"}));
        ASSERT_NO_FATAL_FAILURE(player.until(c.screen));
        EXPECT_EQ(game.headerFault(), "");
        // Its way back works: the header's back (and the back key) lead home.
        game.harness().key(Key::Escape);
        ASSERT_NO_FATAL_FAILURE(player.until("U1"));
        EXPECT_EQ(game.headerFault(), "");
    }
    EXPECT_EQ(game.takeErrors(), std::vector<std::string>{});
}

// The common menu's Main story tapped on the shop's item list after the bookmark chooser was
// opened there: the pair screen alone is shown, as random play found it was not.
TEST(BookmarkReturn, TheCommonMenuLeavesTheShopListAfterTheBookmarkChooser)
{
    struct Case {
        char const* name;
        std::vector<std::string> taps;  // on the shop's item list
    };
    char const* const kMenu = "TopMenu/SceneTitle/Info";
    Case const cases[] = {
        {"chooser closed", {kMenu, "PopUpLayer/Kyotu/Bg/Siori", "PopUpLayer/U9_SioriPopUp/Bg/Close"}},
        {"bookmarks left", {kMenu, "PopUpLayer/Kyotu/Bg/Siori", "PopUpLayer/U9_SioriPopUp/Bg/Siori",
            "NovelLayer/SaveLoad/Top/Back"}},
        {"favourites left", {kMenu, "PopUpLayer/Kyotu/Bg/Siori", "PopUpLayer/U9_SioriPopUp/Bg/Okiniiri",
            "U9/Top/Back"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        testing::PlayedGame game("bookmark-shop-menu");
        ASSERT_TRUE(game.acceptTerms());
        testing::PlayerSteps player(game);
        ASSERT_NO_FATAL_FAILURE(player.taps({"U1/Pages/Viewport/Content/Menu/GoShop", "U4_1/Body/Chara1", "U4_2/Body/Tops"}));
        ASSERT_NO_FATAL_FAILURE(player.until("U4_3"));
        ASSERT_NO_FATAL_FAILURE(player.taps(c.taps));
        ASSERT_NO_FATAL_FAILURE(player.until("U4_3"));
        ASSERT_NO_FATAL_FAILURE(player.taps({kMenu, "PopUpLayer/Kyotu/Bg/Main"}));
        ASSERT_NO_FATAL_FAILURE(player.until("U2_1"));
        game.frame(60);
        EXPECT_EQ(testing::shownScreens(game.engine()), std::vector<std::string>{"U2_1"});
        EXPECT_EQ(game.headerFault(), "");
        EXPECT_EQ(game.takeErrors(), std::vector<std::string>{});
    }
}

// A bookmark read from the list over the shop's item list, the list opened again from that story
// and left: the story's back leads to the list, the list's back to the item list, and the common
// menu leaves that for the pair screen alone.
TEST(BookmarkReturn, AListOpenedOverAStoryReadFromTheListLeadsBackToIt)
{
    testing::PlayedGame game("bookmark-list-twice");
    ASSERT_TRUE(game.acceptTerms());
    testing::PlayerSteps player(game);
    ASSERT_NO_FATAL_FAILURE(player.taps({"U1/Pages/Viewport/Content/Menu/GoMain", "U2_1/Body/Info/GoVolumes",
        "U2_2/Body/List/Viewport/Content/1", "U2_3/Body/ReadButton", "NovelLayer/NovelPlayer/Game/Advance",
        "NovelLayer/NovelPlayer/Game/Window/Buttons/Save", "NovelLayer/U9_SioriPopUp/Bg/Siori",
        "NovelLayer/SaveLoad/Grid/Cell2/2/Bg", "NovelLayer/U9_SioriPopUp2/Bg/Yes"}));
    game.frame(30);
    game.harness().key(Key::Escape);
    ASSERT_NO_FATAL_FAILURE(player.taps({kReaderBack, kHeaderBack, kHeaderBack}));
    ASSERT_NO_FATAL_FAILURE(player.until("U1"));
    ASSERT_NO_FATAL_FAILURE(player.taps({"U1/Pages/Viewport/Content/Menu/GoShop", "U4_1/Body/Chara1", "U4_2/Body/Tops"}));
    ASSERT_NO_FATAL_FAILURE(player.until("U4_3"));
    ASSERT_NO_FATAL_FAILURE(player.taps({"TopMenu/SceneTitle/Info", "PopUpLayer/Kyotu/Bg/Siori",
        "PopUpLayer/U9_SioriPopUp/Bg/Siori", "NovelLayer/SaveLoad/Grid/Cell2/2/Bg",
        "NovelLayer/U9_LoadPopUp/Bg/Yes"}));
    // From the story: the common menu, the bookmark list, and out of the list again.
    game.frame(60);
    game.harness().key(Key::Escape);
    ASSERT_NO_FATAL_FAILURE(player.taps({"NovelLayer/Kyotu/Bg/Siori", "NovelLayer/U9_SioriPopUp/Bg/Siori",
        "NovelLayer/SaveLoad/Top/Back", kReaderBack, "NovelLayer/SaveLoad/Top/Back"}));
    ASSERT_NO_FATAL_FAILURE(player.until("U4_3"));
    EXPECT_EQ(testing::shownScreens(game.engine()), std::vector<std::string>{"U4_3"});
    EXPECT_EQ(game.headerFault(), "");
    ASSERT_NO_FATAL_FAILURE(player.taps({"TopMenu/SceneTitle/Info", "PopUpLayer/Kyotu/Bg/Main"}));
    ASSERT_NO_FATAL_FAILURE(player.until("U2_1"));
    game.frame(60);
    EXPECT_EQ(testing::shownScreens(game.engine()), std::vector<std::string>{"U2_1"});
    EXPECT_EQ(game.takeErrors(), std::vector<std::string>{});
}

// The favourite stories opened from the common menu over the main story's pair screen, whose
// autosave button is shown: nothing of the pair screen shows over them or takes a tap, and the
// button is there again once they are left.
TEST(BookmarkReturn, TheFavouritesOverThePairScreenLeaveItsAutosaveButtonBeneath)
{
    testing::PlayedGame game("favourites-over-pair");
    ASSERT_TRUE(game.acceptTerms());
    testing::PlayerSteps player(game);
    // A chapter begun and left: the pair screen offers its autosave.
    ASSERT_NO_FATAL_FAILURE(player.taps({"U1/Pages/Viewport/Content/Menu/GoMain", "U2_1/Body/Info/GoVolumes",
        "U2_2/Body/List/Viewport/Content/1", "U2_3/Body/ReadButton", "NovelLayer/NovelPlayer/Game/Advance",
        kReaderBack, kHeaderBack}));
    ASSERT_NO_FATAL_FAILURE(player.until("U2_1"));
    ASSERT_EQ(game.untilTappable("AutoSaveButton"), "");

    ASSERT_NO_FATAL_FAILURE(player.taps({"TopMenu/SceneTitle/Info", "PopUpLayer/Kyotu/Bg/Siori",
        "PopUpLayer/U9_SioriPopUp/Bg/Okiniiri"}));
    ASSERT_NO_FATAL_FAILURE(player.until("U9"));
    EXPECT_EQ(game.headerFault(), "");
    EXPECT_NE(testing::whyNotTappable(game.engine(), game.engine().require("AutoSaveButton")), "");
    for (std::string const& path : testing::tappables(game.engine()))
        EXPECT_TRUE(path.starts_with("U9/")) << path << " takes taps over the favourites";
    ASSERT_NO_FATAL_FAILURE(player.tap("U9/Top/Back"));
    ASSERT_NO_FATAL_FAILURE(player.until("U2_1"));
    EXPECT_EQ(game.untilTappable("AutoSaveButton"), "");
    EXPECT_EQ(game.takeErrors(), std::vector<std::string>{});
}

}
}
