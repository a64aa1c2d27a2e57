// The autosave questions, played from a first start: what they name, which reading modes ask
// them, and what reading on opens.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerSteps.h"
#include "core/GameController.h"

namespace qm {
namespace {

// Both tests leave volume 1's first chapter through a shared helper and then tap volume 2, so the
// autosave and the tapped volume differ. With the novel player the tap has to raise the question
// about volume 1; in text mode it has to go straight to volume 2. The outcome is read from the
// pop-up's text and from the numbers selected in GameController::Instance.
constexpr char const* kQuestion = "PopUpLayer/AutoSaveQuestion";

// Volume 1's first chapter read in the novel player and left: the main autosave is there.
void readAndLeaveTheFirstChapter(testing::PlayedGame& game, testing::PlayerSteps& player)
{
    ASSERT_NO_FATAL_FAILURE(player.taps({"U1/Pages/Viewport/Content/Menu/GoMain", "U2_1/Body/Info/GoVolumes",
        "U2_2/Body/List/Viewport/Content/1", "U2_3/Body/ReadButton", "NovelLayer/NovelPlayer/Game/Advance",
        testing::PlayerSteps::kReaderBack}));
    ASSERT_NO_FATAL_FAILURE(player.until("U2_2"));
    // Without an autosave the text mode test would prove nothing, as there would be no story to
    // ask about.
    ASSERT_TRUE(GameController::Instance->save_data->adv_auto);
    (void)game;
}

TEST(ResumeQuestion, TheVolumeQuestionNamesTheChapterItResumesInBothLanguages)
{
    testing::PlayedGame game("resume-question");
    ASSERT_TRUE(game.acceptTerms());
    testing::PlayerSteps player(game);
    // A fatal failure inside the helper ends only the helper; the wrapper ends the test too.
    ASSERT_NO_FATAL_FAILURE(readAndLeaveTheFirstChapter(game, player));

    ASSERT_NO_FATAL_FAILURE(player.tap("U2_2/Body/List/Viewport/Content/2"));
    ASSERT_NO_FATAL_FAILURE(player.until("U2_2+AutoSaveQuestion"));
    EXPECT_EQ(player.text(std::string(kQuestion) + "/Bg/Text"), "続きから読みますか？ 菓子探偵 第一巻 第一章");
    // Closing declines without using up the autosave: the same tap must ask again after the
    // language changes.
    ASSERT_NO_FATAL_FAILURE(player.tap(std::string(kQuestion) + "/Bg/Close"));
    ASSERT_NO_FATAL_FAILURE(player.until("U2_2"));

    ASSERT_NO_FATAL_FAILURE(player.switchInSettings("GengoBg"));
    ASSERT_NO_FATAL_FAILURE(player.tap("U2_2/Body/List/Viewport/Content/2"));
    ASSERT_NO_FATAL_FAILURE(player.until("U2_2+AutoSaveQuestion"));
    EXPECT_EQ(player.text(std::string(kQuestion) + "/Bg/Text"), "Continue Confectionery Detectives, Vol. 1 Ch. 1?");
    // Reading on opens what it named.
    ASSERT_NO_FATAL_FAILURE(player.tap(std::string(kQuestion) + "/Bg/Continue"));
    ASSERT_NO_FATAL_FAILURE(player.until("U2_2+reading"));
    GameController const& g = *GameController::Instance;
    // Volume 2 was tapped, but the middle number must be 1, the autosave's volume.
    EXPECT_EQ((std::vector<int>{g.select_char_no, g.select_story_no, g.select_sinario_no}), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(game.takeErrors(), std::vector<std::string>{});
}

TEST(ResumeQuestion, InTextModeAVolumeTapOpensTheVolumeWithoutAsking)
{
    testing::PlayedGame game("resume-text-mode");
    ASSERT_TRUE(game.acceptTerms());
    testing::PlayerSteps player(game);
    ASSERT_NO_FATAL_FAILURE(readAndLeaveTheFirstChapter(game, player));
    ASSERT_NO_FATAL_FAILURE(player.switchInSettings("Novel"));
    ASSERT_EQ(GameController::Instance->save_data->scenario_type, 1);
    ASSERT_NO_FATAL_FAILURE(player.tap("U2_2/Body/List/Viewport/Content/2"));
    ASSERT_NO_FATAL_FAILURE(player.until("U2_3"));
    // The tapped volume is selected; resuming the autosave would have given 1.
    EXPECT_EQ(GameController::Instance->select_story_no, 2);
    EXPECT_EQ(game.engine().find(kQuestion), nullptr);
    EXPECT_EQ(game.takeErrors(), std::vector<std::string>{});
}

}
}
