// Where a player meets points, played from the title of a returning player: every not-enough
// notice tells how points are earned and leads to the main story; the shop's screens and the
// room's purchase pop-up show the balance; the shop's item list names whose items it lists.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerSteps.h"
#include "content/Const.h"
#include "core/GameController.h"

namespace qm {
namespace {

using ::testing::HasSubstr;

constexpr char const* kHome = "U1/Pages/Viewport/Content/Menu/";

// A returning player (the terms accepted) with `points` free points, who had today's bonus (a
// day far ahead was rewarded), in Japanese (`gengo` 0) or English (1).
PreferenceMap returningPlayer(int points, int gengo)
{
    return {{std::string(Const::SAVE_INIT), "1"}, {std::string(Const::SAVE_REWARD_DAY), "99991231"},
        {std::string(Const::SAVE_POINT_FREE), std::to_string(points)}, {std::string(Const::SAVE_GENGO), std::to_string(gengo)}};
}

// Taps in order; an item of a scroll list is scrolled into view first, as a finger drags a list.
void tapThrough(testing::PlayedGame& game, testing::PlayerSteps& player, std::vector<std::string> const& paths)
{
    for (std::string const& path : paths) {
        size_t const list = path.find("/Viewport/Content/");
        if (list != std::string::npos) {
            for (int frame = 0; frame < 600 && !game.engine().root().find(path); ++frame)
                game.frame();
            ASSERT_NE(game.engine().root().find(path), nullptr) << path << " is not listed";
            for (int drag = 0; drag < 12 && testing::whyNotTappable(game.engine(), game.engine().require(path)) != ""; ++drag) {
                game.harness().drag(path.substr(0, list), {0, 200});
                game.frame(30);
            }
        }
        ASSERT_NO_FATAL_FAILURE(player.tap(path));
    }
}

void startFromTitle(testing::PlayerSteps& player)
{
    ASSERT_NO_FATAL_FAILURE(player.tap("U20/Bg/Start"));
    ASSERT_NO_FATAL_FAILURE(player.until("U1"));
}

TEST(PointsShown, EveryNotEnoughNoticeTellsHowToEarnPointsAndLeadsToTheMainStory)
{
    struct Case {
        char const* where;
        int gengo;
        std::vector<std::string> taps;  // from the home screen to the notice
        std::string advice;             // the notice's advice part
    };
    std::string const shopNotice = "PopUpLayer/U4_3_PopUpBuy/Bg2/Advice";
    std::string const roomNotice = shopNotice;
    Case const cases[] = {
        {"a shop item", 0,
            {std::string(kHome) + "GoShop", "U4_1/Body/Chara1", "U4_2/Body/Outer", "U4_3/List/Viewport/Content/202/Buy",
                "PopUpLayer/U4_3_PopUpItem/Bg/Buy"},
            shopNotice},
        {"a tip", 1,
            {std::string(kHome) + "GoShop", "U4_1/Body/Chara1", "U4_2/Body/Outer", "U4_3/List/Viewport/Content/Tip1/Give",
                "PopUpLayer/U4_3_PopUpTip/Bg/Tip10", "PopUpLayer/U4_3_PopUpTipOk/Bg/Ok"},
            shopNotice},
        {"a paid side story", 1,
            {std::string(kHome) + "GoSub", "U3_1/Body/Pairs/Pair1", "U3_2/Body/Tabs/Tab2",
                "U3_2/Body/List/Viewport/Content/kashi_sub_008/Mi/Buy", "PopUpLayer/U3_PopUpBuyTan/Bg/Ok"},
            "PopUpLayer/U3_PopUpPointNo/Bg/Advice"},
        {"a garment", 0,
            {std::string(kHome) + "GoRoom", "U5_1/Charas/Chara1", "U5_2/Menu/Handle", "U5_2/Menu/Kigae", "U5_3/Menu/Kind4",
                "U5_3/Item/Bg/List/Viewport/Content/201", "PopUpLayer/U5_3_PopUpItem2/Bg/BtnArea/Buy"},
            roomNotice},
        {"a room item", 1,
            {std::string(kHome) + "GoRoom", "U5_1/Charas/Chara1", "U5_2/Menu/Handle", "U5_2/Menu/Moyou", "U5_4/Menu/Kind7",
                "U5_4/Item/Bg/Area/List/Viewport/Content/111", "PopUpLayer/U5_3_PopUpItem2/Bg/BtnArea/Buy"},
            roomNotice},
        {"a friend", 0,
            {std::string(kHome) + "GoRoom", "U5_1/Charas/Chara1", "U5_2/Menu/Handle", "U5_2/Menu/Friend",
                "U5_5/Item/Bg/List/Viewport/Content/501", "PopUpLayer/U5_3_PopUpItem2/Bg/BtnArea/Buy"},
            roomNotice},
        {"favourite slots", 1,
            {std::string(kHome) + "GoRoom", "U5_1/Charas/Chara1", "U5_2/Menu/Handle", "U5_2/Menu/Okini",
                "PopUpLayer/U5_2_2/Bg/AddSlot", "PopUpLayer/OkiniBuy/Bg/Offers/5"},
            "PopUpLayer/U5_OkiniBuyKakunin/Bg/Fusoku/Advice"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.where);
        testing::PlayedGame game("points-notice", returningPlayer(0, c.gengo));
        testing::PlayerSteps player(game);
        ASSERT_NO_FATAL_FAILURE(startFromTitle(player));
        ASSERT_NO_FATAL_FAILURE(tapThrough(game, player, c.taps));
        ASSERT_EQ(game.untilTappable(c.advice + "/GoMain"), "") << "no way to the main story on " << game.screen();

        RewardTable const& table = GameController::Instance->rewards();
        std::string const advice = player.text(c.advice + "/Text");
        for (int amount : {table.main_chapter, table.volume, table.side_story, table.daily})
            EXPECT_THAT(advice, HasSubstr(std::to_string(amount)));
        if (c.gengo == 1) {
            EXPECT_THAT(advice, HasSubstr(std::to_string(table.main_chapter) + " for each main-story chapter"));
            EXPECT_THAT(advice, HasSubstr("daily bonus"));
            EXPECT_EQ(player.text(c.advice + "/GoMain/Text"), "Read the main story");
        } else {
            EXPECT_THAT(advice, HasSubstr("メインストーリーの章を初めて読み終えると" + std::to_string(table.main_chapter) + "ポイント"));
            EXPECT_THAT(advice, HasSubstr("毎日のボーナス"));
            EXPECT_EQ(player.text(c.advice + "/GoMain/Text"), "メインストーリーを読む");
        }

        // Straight to the main story's pair choice, nothing left over it, and the way on from there.
        ASSERT_NO_FATAL_FAILURE(player.tap(c.advice + "/GoMain"));
        ASSERT_NO_FATAL_FAILURE(player.until("U2_1"));
        EXPECT_EQ(game.headerFault(), "");
        ASSERT_NO_FATAL_FAILURE(player.tap("U2_1/Body/Info/GoVolumes"));
        ASSERT_NO_FATAL_FAILURE(player.until("U2_2"));
        EXPECT_EQ(game.takeErrors(), std::vector<std::string>{});
    }
}

TEST(PointsShown, TheShopsScreensAndTheRoomsPurchasePopUpShowTheBalanceAndTheItemListWhoseItItIs)
{
    struct Case {
        int gengo;
        char const* balance;
        char const* outerwear;  // the header of the first character's outerwear
        char const* wallpaper;  // the header of the wallpapers, which are everyone's
    };
    for (Case const& c : {Case{0, "所持ポイント 1000", "柚月のアウター", "壁紙"},
             Case{1, "You have 1000 points", "Yuzuki's Outerwear", "Wallpaper"}}) {
        SCOPED_TRACE(c.gengo);
        testing::PlayedGame game("points-balance", returningPlayer(1000, c.gengo));
        testing::PlayerSteps player(game);
        ASSERT_NO_FATAL_FAILURE(startFromTitle(player));
        ASSERT_NO_FATAL_FAILURE(player.tap(std::string(kHome) + "GoShop"));
        ASSERT_NO_FATAL_FAILURE(player.until("U4_1"));
        EXPECT_EQ(player.text("U4_1/Balance/Text"), c.balance);
        ASSERT_NO_FATAL_FAILURE(player.tap("U4_1/Body/Chara1"));
        ASSERT_NO_FATAL_FAILURE(player.until("U4_2"));
        EXPECT_EQ(player.text("U4_2/Balance/Text"), c.balance);
        ASSERT_NO_FATAL_FAILURE(player.tap("U4_2/Body/Outer"));
        ASSERT_NO_FATAL_FAILURE(player.until("U4_3"));
        EXPECT_EQ(player.text("U4_3/Balance/Text"), c.balance);
        EXPECT_EQ(player.text("TopMenu/SceneTitle/Text"), c.outerwear);

        // A coat of 300 points bought: the balance follows at once.
        ASSERT_NO_FATAL_FAILURE(player.taps({"U4_3/List/Viewport/Content/202/Buy", "PopUpLayer/U4_3_PopUpItem/Bg/Buy",
            "PopUpLayer/U4_3_PopUpBuy/Bg/Close"}));
        game.frame(30);
        EXPECT_THAT(player.text("U4_3/Balance/Text"), HasSubstr("700"));

        // The room items are everyone's: their list names only the kind.
        ASSERT_NO_FATAL_FAILURE(player.tap("TopMenu/SceneTitle/Back"));
        ASSERT_NO_FATAL_FAILURE(player.until("U4_2"));
        ASSERT_NO_FATAL_FAILURE(player.taps({"U4_2/Body/Room", "PopUpLayer/U4_2_Room/Bg/Wallpaper"}));
        ASSERT_NO_FATAL_FAILURE(player.until("U4_3"));
        EXPECT_EQ(player.text("TopMenu/SceneTitle/Text"), c.wallpaper);
        EXPECT_THAT(player.text("U4_3/Balance/Text"), HasSubstr("700"));

        // The room's purchase pop-up, from the dress-up editor.
        for (char const* back : {"U4_2+U4_2_Room", "U4_2", "U4_1", "U1"}) {
            game.harness().key(Key::Escape);
            ASSERT_NO_FATAL_FAILURE(player.until(back));
        }
        ASSERT_NO_FATAL_FAILURE(player.taps({std::string(kHome) + "GoRoom", "U5_1/Charas/Chara1", "U5_2/Menu/Handle",
            "U5_2/Menu/Kigae", "U5_3/Menu/Kind4", "U5_3/Item/Bg/List/Viewport/Content/201"}));
        ASSERT_EQ(game.untilTappable("PopUpLayer/U5_3_PopUpItem2/Bg/BtnArea/Buy"), "");
        EXPECT_THAT(player.text("PopUpLayer/U5_3_PopUpItem2/Bg/Point2"), HasSubstr("700"));
        EXPECT_EQ(game.takeErrors(), std::vector<std::string>{});
    }
}

}
}
