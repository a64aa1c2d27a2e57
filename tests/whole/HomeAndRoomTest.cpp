// Buttons players found without effect, played from a first start: the home screen's pair card
// and its second page's news rows, and what the room editors' save check says.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerSteps.h"
#include "core/GameController.h"

namespace qm {
namespace {

TEST(HomeButtons, ThePairCardOpensThePairsMainStoryAndANewsRowTheNews)
{
    testing::PlayedGame game("home-buttons");
    ASSERT_TRUE(game.acceptTerms());
    testing::PlayerSteps player(game);
    ASSERT_NO_FATAL_FAILURE(player.tap("U1/PairName"));
    ASSERT_NO_FATAL_FAILURE(player.until("U2_1"));
    EXPECT_EQ(GameController::Instance->save_data->select_pair, 1);
    game.harness().key(Key::Escape);
    ASSERT_NO_FATAL_FAILURE(player.until("U1"));

    // The second page: its rows are the news of the seeded database, each with its date.
    game.harness().flick("U1/Pages", {-400, 0});
    ASSERT_NO_FATAL_FAILURE(player.tap("U1/Pages/Viewport/Content/NewsPage/Card/News/Items/Item0"));
    ASSERT_NO_FATAL_FAILURE(player.until("U6"));
    EXPECT_EQ(game.headerFault(), "");
    EXPECT_EQ(game.takeErrors(), std::vector<std::string>{});
}

TEST(RoomSaveCheck, EachEditorSaysWhatItSaved)
{
    struct Case {
        char const* editor;
        char const* menu;  // the room's button to it
        char const* save;
        char const* saved;
        char const* stay;
    };
    Case const cases[] = {
        {"U5_3", "U5_2/Menu/Kigae", "U5_3/Save", "着替えは保存されています。\nお部屋に戻りますか？", "着替えを続ける"},
        {"U5_4", "U5_2/Menu/Moyou", "U5_4/Top/Save", "お部屋の模様替えは保存されています。\nお部屋に戻りますか？",
            "模様替えを続ける"},
        {"U5_5", "U5_2/Menu/Friend", "U5_5/Save", "お友達の招待は保存されています。\nお部屋に戻りますか？", "招待を続ける"},
    };
    testing::PlayedGame game("room-save-check");
    ASSERT_TRUE(game.acceptTerms());
    testing::PlayerSteps player(game);
    ASSERT_NO_FATAL_FAILURE(player.taps({"U1/Pages/Viewport/Content/Menu/GoRoom", "U5_1/Charas/Chara1"}));
    ASSERT_NO_FATAL_FAILURE(player.until("U5_2"));
    for (Case const& c : cases) {
        SCOPED_TRACE(c.editor);
        ASSERT_NO_FATAL_FAILURE(player.taps({"U5_2/Menu/Handle", c.menu}));
        ASSERT_NO_FATAL_FAILURE(player.until(c.editor));
        ASSERT_NO_FATAL_FAILURE(player.tap(c.save));
        ASSERT_NO_FATAL_FAILURE(player.until(std::string(c.editor) + "+U5_3_PopUpCheck"));
        EXPECT_EQ(player.text("PopUpLayer/U5_3_PopUpCheck/Bg/Text"), c.saved);
        EXPECT_EQ(player.text("PopUpLayer/U5_3_PopUpCheck/Bg/Cancel/Text"), c.stay);
        ASSERT_NO_FATAL_FAILURE(player.tap("PopUpLayer/U5_3_PopUpCheck/Bg/GoRoom"));
        ASSERT_NO_FATAL_FAILURE(player.until("U5_2"));
    }
    EXPECT_EQ(game.takeErrors(), std::vector<std::string>{});
}

}
}
