// The reading mode set to text, played as a returning player would: a set's side story read from
// the shop and a favourite main story open the text page from the first use since the start; and
// a skip that stops at an unread line says so.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerSteps.h"
#include "core/GameController.h"

namespace qm {
namespace {

std::string repeated(std::string const& row, int times)
{
    std::string grid;
    for (int i = 0; i < times; ++i)
        grid += row;
    return grid;
}

// A returning player who reads as text, with points and the first chapter kept as a favourite.
PreferenceMap const kTextReader{{"init_kbn", "1"}, {"point_buy", "3000"}, {"scenario", "1"},
    {"adv_okini", "1,1,1,;" + repeated("-1,-1,-1,;", 9)}};

bool shown(testing::PlayedGame& game, char const* path)
{
    Object* object = game.engine().find(path);
    return object && object->activeInHierarchy();
}

TEST(TextMode, ASetsSideStoryIsReadAsTextFromItsBoughtNoticeAndItsCard)
{
    testing::PlayedGame game("text-shop-story", kTextReader);
    testing::PlayerSteps player(game);
    ASSERT_NO_FATAL_FAILURE(player.tap("U20/Bg/Start"));
    ASSERT_NO_FATAL_FAILURE(player.until("U1"));
    std::vector<std::string> const to_the_sets{
        "U1/Pages/Viewport/Content/Menu/GoShop", "U4_1/Body/Chara1", "U4_2/Body/Setup"};
    struct Case {
        char const* from;
        std::vector<std::string> taps;  // from the list of sets
    };
    Case const cases[] = {
        {"the bought notice", {"U4_3/List/Viewport/Content/sss_202/Buy", "PopUpLayer/U4_3_PopUpItem/Bg/Buy",
                                  "PopUpLayer/U4_3_PopUpBuy/Bg/Story"}},
        {"the card", {"U4_3/List/Viewport/Content/202/Story"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.from);
        ASSERT_NO_FATAL_FAILURE(player.taps(to_the_sets));
        ASSERT_NO_FATAL_FAILURE(player.until("U4_3"));
        ASSERT_NO_FATAL_FAILURE(player.taps(c.taps));
        ASSERT_NO_FATAL_FAILURE(player.until("U3_2"));
        EXPECT_TRUE(shown(game, "U3_2/LogStory")) << "the side story's text page is not open";
        EXPECT_FALSE(GameController::Instance->isNovelReading);
        // Home again by the back key.
        for (int i = 0; i < 6 && game.screen() != "U1"; ++i) {
            game.harness().key(Key::Escape);
            game.frame(40);
        }
        ASSERT_NO_FATAL_FAILURE(player.until("U1"));
    }
    EXPECT_EQ(game.takeErrors(), std::vector<std::string>{});
}

TEST(TextMode, AFavouriteOpensTheTextPageWithoutAVolumeScreenOpenedBefore)
{
    testing::PlayedGame game("text-favourite", kTextReader);
    testing::PlayerSteps player(game);
    ASSERT_NO_FATAL_FAILURE(player.tap("U20/Bg/Start"));
    ASSERT_NO_FATAL_FAILURE(player.until("U1"));
    ASSERT_NO_FATAL_FAILURE(player.tap("U1/Pages/Viewport/Content/Menu/GoMain"));
    ASSERT_NO_FATAL_FAILURE(player.until("U2_1"));
    ASSERT_NO_FATAL_FAILURE(player.taps({"TopMenu/SceneTitle/Info", "PopUpLayer/Kyotu/Bg/Siori",
        "PopUpLayer/U9_SioriPopUp/Bg/Okiniiri", "U9/Story/Viewport/Content/0", "U9/U9_LoadPopUp/Bg/Yes"}));
    ASSERT_NO_FATAL_FAILURE(player.until("U2_3"));
    EXPECT_FALSE(GameController::Instance->isNovelReading) << "the favourite plays in the novel player";
    EXPECT_TRUE(shown(game, "U2_3/LogStory"));
    EXPECT_EQ(player.text("U2_3/LogStory/TitleBar/Title"), "菓子探偵 第一巻 第一章");
    EXPECT_EQ(game.takeErrors(), std::vector<std::string>{});
}

TEST(ReaderSkip, ASkipStoppedAtAnUnreadLineSaysSo)
{
    testing::PlayedGame game("skip-notice");
    ASSERT_TRUE(game.acceptTerms());
    testing::PlayerSteps player(game);
    ASSERT_NO_FATAL_FAILURE(player.taps({"U1/Pages/Viewport/Content/Menu/GoMain", "U2_1/Body/Info/GoVolumes",
        "U2_2/Body/List/Viewport/Content/1", "U2_3/Body/ReadButton", "NovelLayer/NovelPlayer/Game/Advance"}));
    Object& notice = game.engine().require("NovelLayer/NovelPlayer/Game/Notice");
    ASSERT_FALSE(notice.activeSelf());
    // Skipping reads only lines read before: the first line of a first reading stops it at once.
    ASSERT_NO_FATAL_FAILURE(player.tap("NovelLayer/NovelPlayer/Game/Window/Buttons/Skip"));
    for (int frame = 0; frame < 120 && !notice.activeSelf(); ++frame)
        game.frame();
    ASSERT_TRUE(notice.activeSelf()) << "the skip stopped without a word";
    EXPECT_EQ(player.text("NovelLayer/NovelPlayer/Game/Notice/Text"), "未読の文章でスキップを止めました");
    EXPECT_EQ(game.takeErrors(), std::vector<std::string>{});
}

}
}
