/*
 * Pays points for reading into point_free and works out reading progress from the same list of
 * claims, so a chapter counts as read exactly when its claim is in reward_claims. Chapters,
 * volumes and side stories go through grant, which refuses a claim already held, while rewardDay
 * compares dates instead. Both ways end in addFree, which saves the whole record.
 */
#include "data/ReadingRewards.h"

#include "content/Util.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace qm::rewards {
namespace {

// Adds the points (held at the 32-bit limit) and saves; the points given.
int addFree(SaveData& save, int points)
{
    points = std::max(points, 0);
    // Summed in 64 bits, since two 32-bit values could overflow: 2147483640 + 100 is stored as
    // 2147483647, while the answer is still 100.
    int64_t const sum = int64_t{std::max(save.point_free, 0)} + points;
    save.point_free = static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
    save.saveAll();
    return points;
}

int grant(SaveData& save, std::string const& claim, int points)
{
    if (isClaimed(save, claim))
        return 0;
    // The claim must be in the list before addFree saves; added later, it would miss the write
    // that holds its points.
    save.reward_claims.push_back(claim);
    return addFree(save, points);
}

}

std::string chapterClaim(int pair, int volume, int chapter)
{
    return Util::getStoryFileName(pair, 1, Util::getStoryFirstNo(pair, volume) + chapter - 1);
}

std::string volumeClaim(int pair, int volume) { return Util::getStoryTop(pair, 1) + "volume_" + std::to_string(volume); }

bool isClaimed(SaveData const& save, std::string_view claim)
{
    return std::find(save.reward_claims.begin(), save.reward_claims.end(), claim) != save.reward_claims.end();
}

ChapterReward rewardMainChapter(SaveData& save, RewardTable const& table, int pair, int volume, int chapter)
{
    int const last = Util::getShoLastNo(pair, volume);
    if (chapter < 1 || chapter > last)
        return {};
    ChapterReward reward;
    reward.chapter = grant(save, chapterClaim(pair, volume, chapter), table.main_chapter);
    // Counted after the chapter's own grant, so the chapter just finished is included. Reading it
    // again comes here too, and the volume's claim then gives 0.
    if (chaptersRead(save, pair, volume) == last)
        reward.volume = grant(save, volumeClaim(pair, volume), table.volume);
    return reward;
}

int rewardSideStory(SaveData& save, RewardTable const& table, std::string_view id)
{
    if (Util::getPairFromSubStory(id) < 1)
        return 0;
    return grant(save, std::string(id), table.side_story);
}

int rewardDay(SaveData& save, RewardTable const& table, int day)
{
    if (day <= save.reward_day)
        return 0;
    save.reward_day = day;
    return addFree(save, table.daily);
}

bool chapterRead(SaveData const& save, int pair, int volume, int chapter)
{
    return isClaimed(save, chapterClaim(pair, volume, chapter));
}

int chaptersRead(SaveData const& save, int pair, int volume)
{
    int read = 0;
    for (int chapter = 1; chapter <= Util::getShoLastNo(pair, volume); ++chapter)
        read += chapterRead(save, pair, volume, chapter) ? 1 : 0;
    return read;
}

std::optional<int> nextChapter(SaveData const& save, int pair, int volume)
{
    for (int chapter = 1; chapter <= Util::getShoLastNo(pair, volume); ++chapter)
        if (!chapterRead(save, pair, volume, chapter))
            return chapter;
    return std::nullopt;
}

}
