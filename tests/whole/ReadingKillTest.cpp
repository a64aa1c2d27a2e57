// The real program killed (SIGKILL) just after the end of a chapter has paid its reward, while
// the record holding the points and the claim may be on its way to the disk: after every kill,
// and after the start that follows it, the points on disk must be exactly what the claimed
// chapters pay, so that no chapter pays twice and none that is claimed has lost its points.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

#include "KillRun.h"
#include "content/Const.h"
#include "data/ReadingRewards.h"
#include "data/RewardTable.h"
#include "platform/services/PreferenceFile.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;

constexpr int kChapters = 3;
constexpr char const* kRewardLine = "Reading reward: ";

// From the title of a returning player who reads as text: the first volume's first chapters,
// each read to its end button.
constexpr char const* kReading = R"(await U20/Bg/Start
wait 60
tap U20/Bg/Start
await U1/Pages/Viewport/Content/Menu/GoMain
tap U1/Pages/Viewport/Content/Menu/GoMain
await U2_1/Body/Info/GoVolumes
tap U2_1/Body/Info/GoVolumes
await U2_2/Body/List/Viewport/Content/1
tap U2_2/Body/List/Viewport/Content/1
await U2_3/Body/ReadButton
tap U2_3/Body/ReadButton
wait 30
wheel -100000 375 667
await U2_3/LogStory/Scroll/Viewport/Content/EndButton
tap U2_3/LogStory/Scroll/Viewport/Content/EndButton
wait 400
wheel -100000 375 667
await U2_3/LogStory/Scroll/Viewport/Content/EndButton
tap U2_3/LogStory/Scroll/Viewport/Content/EndButton
wait 400
wheel -100000 375 667
await U2_3/LogStory/Scroll/Viewport/Content/EndButton
tap U2_3/LogStory/Scroll/Viewport/Content/EndButton
wait 60
)";

struct Reading {
    int chapters = 0;  // chapters claimed on disk
    std::string problems;
};

class ReadingKillTest : public testing::KillTest {
protected:
    void SetUp() override
    {
        KillTest::SetUp();
        std::vector<std::string> problems;
        table = readRewardTable(QM_SOURCE_DIR "/assets/content/Rewards.csv", problems);
        ASSERT_EQ(problems, std::vector<std::string>{});
        ASSERT_GT(table.main_chapter, 0);
    }

    // A returning player without points who reads as text and had today's bonus already (a day
    // far ahead is rewarded), so that only chapters pay.
    void startingRecord()
    {
        fs::remove_all(profile());
        fs::create_directories(profile());
        PreferenceMap const values{{std::string(Const::SAVE_INIT), "1"}, {std::string(Const::SAVE_SCENARIO), "1"},
            {std::string(Const::SAVE_REWARD_DAY), "99991231"}};
        std::ofstream(record(), std::ios::binary) << encodePreferences(values);
    }

    // The chapters claimed on disk must be the first ones of the volume, each once, and the
    // points what they pay.
    Reading reading()
    {
        Reading r;
        testing::RecordOnDisk disk(record());
        if (!disk.problem().empty()) {
            r.problems = disk.problem();
            return r;
        }
        SaveData const& save = disk.save();
        for (std::string const& claim : save.reward_claims)
            if (std::count(save.reward_claims.begin(), save.reward_claims.end(), claim) > 1)
                r.problems += claim + " is claimed twice; ";
        r.chapters = static_cast<int>(save.reward_claims.size());
        for (int chapter = 1; chapter <= r.chapters; ++chapter)
            if (!rewards::isClaimed(save, rewards::chapterClaim(1, 1, chapter)))
                r.problems += "chapter " + std::to_string(chapter) + " is not among the claims; ";
        int32_t const paid = r.chapters * table.main_chapter;
        if (save.point_free != paid || save.point_buy != 0)
            r.problems += std::to_string(save.point_free) + " free and " + std::to_string(save.point_buy)
                + " bought points for " + std::to_string(r.chapters) + " chapters claimed, which pay "
                + std::to_string(paid) + "; ";
        return r;
    }

    RewardTable table;
};

TEST_F(ReadingKillTest, PointsAndClaimsOfAChaptersEndAgreeAfterEveryKill)
{
    fs::path const script = writeScript(kReading);

    // The whole script once, unharmed: every chapter paid once.
    startingRecord();
    ProcessResult const whole = testing::runProcess(game({"--script", script.string()}), {}, std::chrono::seconds(120));
    ASSERT_EQ(whole.exit_status, 0) << whole.err;
    Reading const all = reading();
    ASSERT_EQ(all.problems, "");
    ASSERT_EQ(all.chapters, kChapters) << "the script no longer reads every chapter to its end";
    std::cout << "the whole script: " << whole.wall_ms << " ms" << std::endl;

    // Each kill follows the end of one of the chapters by a moment within a few frames, while the
    // record with the chapter's points and claim is written.
    int const kills = this->kills();
    unsigned const seed = this->seed();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> chapter(1, kChapters);
    std::uniform_real_distribution<double> delay(0, 15);
    int inconsistent = 0;
    std::vector<int> claimed_when_killed(kChapters + 1);
    for (int kill = 0; kill < kills; ++kill) {
        startingRecord();
        int const after = chapter(random);
        double const ms = delay(random);
        ASSERT_TRUE(killAfterLogLine(script, kRewardLine, after, ms)) << "chapter " << after << " paid nothing";
        Reading const killed = reading();
        ProcessResult const next = startAgain();
        Reading const again = reading();
        std::string problems = killed.problems;
        if (next.exit_status != 0)
            problems += "the next start failed: " + next.err + "; ";
        if (again.problems != "" || again.chapters != killed.chapters)
            problems += "the next start changed it: " + again.problems + "; ";
        if (!problems.empty()) {
            ++inconsistent;
            ADD_FAILURE() << "killed " << ms << " ms after chapter " << after << " paid (seed " << seed << "): " << problems;
        }
        ++claimed_when_killed[static_cast<size_t>(std::clamp(killed.chapters, 0, kChapters))];
    }
    std::cout << "seed " << seed << ": " << kills << " kills, " << inconsistent
              << " inconsistencies; chapters claimed on disk at the kill:";
    for (size_t n = 0; n < claimed_when_killed.size(); ++n)
        std::cout << " " << n << "x" << claimed_when_killed[n];
    std::cout << std::endl;
}

}
}
