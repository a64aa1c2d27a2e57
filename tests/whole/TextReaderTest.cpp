// A side story read in text mode, from a first start: the reader covers the list with a title bar
// of its own in place of the header, and leaving it brings the list back with its header.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerSteps.h"
#include "core/GameController.h"

namespace qm {
namespace {

TEST(TextReader, ASideStoryReadAsTextHasItsOwnBackAndLeavesTheListWithItsHeader)
{
    testing::PlayedGame game("text-reader");
    ASSERT_TRUE(game.acceptTerms());
    testing::PlayerSteps player(game);
    ASSERT_NO_FATAL_FAILURE(player.tap("U1/Pages/Viewport/Content/Menu/GoSub"));
    ASSERT_NO_FATAL_FAILURE(player.until("U3_1"));
    ASSERT_NO_FATAL_FAILURE(player.switchInSettings("Novel"));
    ASSERT_EQ(GameController::Instance->save_data->scenario_type, 1);
    ASSERT_NO_FATAL_FAILURE(player.taps({"U3_1/Body/Pairs/Pair3", "U3_2/Body/Tabs/Tab1"}));
    ASSERT_NO_FATAL_FAILURE(player.until("U3_2"));

    struct Leave {
        char const* how;
        bool key;  // the back key, else the reader's own back
    };
    for (Leave const leave : {Leave{"the reader's back", false}, Leave{"the back key", true}}) {
        SCOPED_TRACE(leave.how);
        ASSERT_NO_FATAL_FAILURE(player.tap("U3_2/Body/List/Viewport/Content/kami_sub_001/Yomu"));
        ASSERT_NO_FATAL_FAILURE(player.until("U3_2+LogStory"));
        EXPECT_FALSE(GameController::Instance->top_menu->activeInHierarchy()) << "the reader's bar stands for the header";
        EXPECT_EQ(game.untilTappable("U3_2/LogStory/TitleBar/Back"), "");
        if (leave.key)
            game.harness().key(Key::Escape);
        else
            ASSERT_NO_FATAL_FAILURE(player.tap("U3_2/LogStory/TitleBar/Back"));
        ASSERT_NO_FATAL_FAILURE(player.until("U3_2"));
        EXPECT_EQ(game.headerFault(), "");
    }
    EXPECT_EQ(game.takeErrors(), std::vector<std::string>{});
}

}
}
