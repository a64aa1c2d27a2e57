// What a player sees of their reading on the lists, played from the title of a returning player
// who reads as text: each volume tells how many of its chapters were read and names the next one
// not read, and an owned side story says whether it was read, before and after reading.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerSteps.h"
#include "content/Const.h"

namespace qm {
namespace {

using ::testing::HasSubstr;

constexpr char const* kVolume1 = "U2_2/Body/List/Viewport/Content/1/Progress";
constexpr char const* kSideStory = "U3_2/Body/List/Viewport/Content/kashi_sub_001";

// To the end of the text page shown, as the mouse wheel takes a reader there, and its end button.
void readToTheEnd(testing::PlayedGame& game, testing::PlayerSteps& player, std::string const& page)
{
    std::string const end = page + "/Scroll/Viewport/Content/EndButton";
    for (int frame = 0; frame < 600 && !game.engine().root().find(end); ++frame)
        game.frame();
    game.harness().send(WheelEvent{{375, 667}, {0, -100000}});
    game.frame(5);
    ASSERT_NO_FATAL_FAILURE(player.tap(end));
}

TEST(ReadMarks, VolumesTellWhatWasReadAndTheNextChapterAndSideStoriesWhetherTheyWereRead)
{
    struct Case {
        int gengo;
        char const* unread_volume;
        char const* after_first_chapter;
        char const* next_title;
        char const* unread;
        char const* read;
    };
    for (Case const& c : {Case{0, "0/10章 読了", "1/10章 読了", "次は第二章「砂糖の手紙」", "未読", "読了"},
             Case{1, "0/10 read", "1/10 read", "Next: Ch.2 The Sugar Letter", "Not read yet", "Read"}}) {
        SCOPED_TRACE(c.gengo);
        testing::PlayedGame game("read-marks", {{std::string(Const::SAVE_INIT), "1"}, {std::string(Const::SAVE_SCENARIO), "1"},
                                                   {std::string(Const::SAVE_GENGO), std::to_string(c.gengo)}});
        testing::PlayerSteps player(game);
        ASSERT_NO_FATAL_FAILURE(player.tap("U20/Bg/Start"));
        ASSERT_NO_FATAL_FAILURE(player.until("U1"));
        ASSERT_NO_FATAL_FAILURE(player.taps({"U1/Pages/Viewport/Content/Menu/GoMain", "U2_1/Body/Info/GoVolumes"}));
        ASSERT_NO_FATAL_FAILURE(player.until("U2_2"));
        EXPECT_THAT(player.text(kVolume1), HasSubstr(c.unread_volume));

        // The first chapter read to its end; its end button goes on to the second, which is left.
        ASSERT_NO_FATAL_FAILURE(player.taps({"U2_2/Body/List/Viewport/Content/1", "U2_3/Body/ReadButton"}));
        ASSERT_NO_FATAL_FAILURE(readToTheEnd(game, player, "U2_3/LogStory"));
        game.frame(30);
        ASSERT_NO_FATAL_FAILURE(player.tap("U2_3/LogStory/TitleBar/Back"));
        game.frame(30);
        game.harness().key(Key::Escape);
        ASSERT_NO_FATAL_FAILURE(player.until("U2_2"));
        EXPECT_THAT(player.text(kVolume1), HasSubstr(c.after_first_chapter));
        EXPECT_THAT(player.text(kVolume1), HasSubstr(c.next_title));

        // A free side story: owned and not read, then read to its end.
        for (char const* back : {"U2_1", "U1"}) {
            game.harness().key(Key::Escape);
            ASSERT_NO_FATAL_FAILURE(player.until(back));
        }
        ASSERT_NO_FATAL_FAILURE(player.taps({"U1/Pages/Viewport/Content/Menu/GoSub", "U3_1/Body/Pairs/Pair1"}));
        ASSERT_NO_FATAL_FAILURE(player.until("U3_2"));
        EXPECT_EQ(player.text(std::string(kSideStory) + "/ReadMark"), c.unread);
        ASSERT_NO_FATAL_FAILURE(player.tap(std::string(kSideStory) + "/Yomu"));
        ASSERT_NO_FATAL_FAILURE(readToTheEnd(game, player, "U3_2/LogStory"));
        ASSERT_NO_FATAL_FAILURE(player.until("U3_2"));
        EXPECT_EQ(player.text(std::string(kSideStory) + "/ReadMark"), c.read);
        EXPECT_EQ(game.takeErrors(), std::vector<std::string>{});
    }
}

}
}
