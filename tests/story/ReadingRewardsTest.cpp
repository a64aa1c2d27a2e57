// Points for reading, as a player earns them from a first start: a chapter read to its end in
// either reading mode, a whole volume, a side story, and the home screen's daily bonus; each
// once, kept in the record with its claim, and told by a notice that does not stop the chain.

#include "StoryGame.h"

#include "data/ReadingRewards.h"
#include "platform/engine/Label.h"
#include "platform/engine/ScrollView.h"
#include "platform/services/Clock.h"
#include "story/TextStoryPage.h"

#include <gmock/gmock.h>

namespace qm {
namespace {

using ::testing::HasSubstr;

class ReadingRewardsTest : public testing::StoryGame {
protected:
    static constexpr char const* kPage = "U2_3/LogStory";
    static constexpr char const* kContent = "U2_3/LogStory/Scroll/Viewport/Content";

    SaveData& record() { return *game().save_data; }
    RewardTable const& table() { return game().rewards(); }
    // The notice over everything, or an empty text while there is none.
    std::string notice()
    {
        auto const& parts = harness.engine().root().children();
        for (auto part = parts.rbegin(); part != parts.rend(); ++part)
            if ((*part)->name() == "Toast")
                return (*part)->require<Label>("Bg/Text").text();
        return {};
    }
    // The text page's end button, tapped as a player would, at the end of the page.
    void tapEnd()
    {
        harness.require(kPage).need<TextStoryPage>().scroll().setVerticalNormalizedPosition(0);
        frame();
        harness.tap(harness.require(kContent).children().back()->path());
        frame();
    }
    static int today()
    {
        LocalDateTime const now = SystemClock().localNow();
        return now.year * 10000 + now.month * 100 + now.day;
    }
};

TEST_F(ReadingRewardsTest, TheDailyBonusComesOnceADayAndNeverAgainForADayRewardedWhenTheClockIsSetBack)
{
    // The first start's home screen gave today's bonus (no server clock here: the device's day).
    EXPECT_EQ(record().reward_day, today());
    EXPECT_EQ(record().point_free, table().daily);
    EXPECT_GT(table().daily, 0);
    EXPECT_THAT(notice(), HasSubstr("今日のボーナス +" + std::to_string(table().daily) + " ポイント"));

    restart();
    EXPECT_EQ(record().point_free, table().daily) << "a second start on the same day gives nothing";

    // A day later than today was rewarded (the clock was ahead, and is now set back).
    record().reward_day = today() + 1;
    record().saveAll();
    frame();
    restart();
    EXPECT_EQ(record().point_free, table().daily);
    EXPECT_EQ(record().reward_day, today() + 1);

    // The last bonus was long ago: today's comes.
    record().reward_day = 20000101;
    record().gengo = 1;
    record().saveAll();
    frame();
    restart();
    EXPECT_EQ(record().point_free, 2 * table().daily);
    EXPECT_EQ(record().reward_day, today());
    EXPECT_THAT(lines, ::testing::Contains("Daily bonus: " + std::to_string(table().daily) + " points for " + std::to_string(today())));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ReadingRewardsTest, AChapterReadToItsEndPaysOnceAndItsNoticeLeavesTheChainGoingOn)
{
    int const start = record().point_free;
    openPair();
    openVolumes();
    openVolume(1);
    read();
    readChapter();
    EXPECT_EQ(record().point_free, start + table().main_chapter);
    EXPECT_TRUE(rewards::isClaimed(record(), "kashi_main_001"));
    EXPECT_THAT(notice(), HasSubstr("第一章「最後の一頁」 読了"));
    EXPECT_THAT(notice(), HasSubstr("+" + std::to_string(table().main_chapter) + " ポイント"));

    // The next chapter plays under the notice and takes its taps.
    EXPECT_EQ(player().label(), "kashi_main_002");
    EXPECT_TRUE(game().isNovelReading);
    std::string const line = player().currentText();
    for (int i = 0; i < 60 && player().currentText() == line; ++i)
        harness.tap(kAdvance), frame();
    EXPECT_NE(player().currentText(), line) << "the notice kept the tap from the story";

    // Kept with its claim: the same chapter read again after a new start gives nothing.
    restart();
    EXPECT_EQ(record().point_free, start + table().main_chapter);
    openPair();
    openVolumes();
    openVolumeFromItsStart(1);
    read();
    readChapter();
    EXPECT_EQ(record().point_free, start + table().main_chapter);
    EXPECT_THAT(notice(), HasSubstr("第一章「最後の一頁」 読了"));
    EXPECT_THAT(notice(), ::testing::Not(HasSubstr("+")));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ReadingRewardsTest, InTextModeEveryChapterPaysAndTheVolumesLastOneAddsTheVolumeBonus)
{
    record().scenario_type = 1;
    setLanguage(1);
    int const start = record().point_free;
    openPair();
    openVolumes();
    openVolume(1);
    tapAndSettle("U2_3/Body/ReadButton");
    ASSERT_TRUE(shown(kPage));
    tapEnd();
    EXPECT_EQ(record().point_free, start + table().main_chapter);
    EXPECT_THAT(notice(), HasSubstr("End of Ch.1: The Last Page"));
    EXPECT_THAT(notice(), HasSubstr("+" + std::to_string(table().main_chapter) + " points"));
    EXPECT_TRUE(shown(kPage)) << "the end button still opens the next chapter";

    for (int chapter = 2; chapter <= 10; ++chapter)
        tapEnd();
    EXPECT_EQ(record().point_free, start + 10 * table().main_chapter + table().volume);
    EXPECT_TRUE(rewards::isClaimed(record(), "kashi_main_volume_1"));
    EXPECT_THAT(notice(), HasSubstr("Vol.1 finished: +" + std::to_string(table().volume)));
    EXPECT_EQ(rewards::nextChapter(record(), 1, 2), 1);
    EXPECT_FALSE(rewards::nextChapter(record(), 1, 1).has_value());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}
}
