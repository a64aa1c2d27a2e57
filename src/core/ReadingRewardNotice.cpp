/*
 * Grants the points for a finished chapter, a finished side story or a new day, and tells the
 * player in a notice. Each function first applies the reward to the save, then builds the text
 * from parts joined by ";", with the balance last so that it is read after the reward. The two
 * story endings show a notice even when they earn nothing; the daily bonus stays silent then.
 */
#include "core/ReadingRewardNotice.h"

#include "content/LocalizeString.h"
#include "content/StrManager.h"
#include "content/TextParse.h"
#include "content/Util.h"
#include "core/GameController.h"
#include "core/PointBalance.h"
#include "data/ReadingRewards.h"
#include "platform/base/Log.h"

#include <array>
#include <optional>

namespace qm {
namespace {

LocalizeString const kChapterEnd{"{0}「{1}」 読了", "End of {0}: {1}"};
LocalizeString const kSideEnd{"「{0}」 読了", "End of \"{0}\""};
LocalizeString const kPoints{"+{0} ポイント", "+{0} points"};
LocalizeString const kWithVolume{"+{0} ポイント（{1}読了ボーナス +{2}）", "+{0} points ({1} finished: +{2})"};
LocalizeString const kDaily{"今日のボーナス +{0} ポイント", "Daily bonus: +{0} points"};

std::string format(LocalizeString const& pattern, std::initializer_list<std::string> values)
{
    std::string text = pattern.GetString();
    int n = 0;
    // Values fill {0}, {1} and so on in list order: 30, "V" and 20 turn the English volume pattern
    // into "+30 points (V finished: +20)".
    for (std::string const& value : values)
        text = replaceAll(text, "{" + std::to_string(n++) + "}", value);
    return text;
}

std::string balanceLine(GameController const& game) { return balanceText(*game.save_data); }

}

void endOfMainChapter(GameController& game, int pair, int volume, int chapter)
{
    rewards::ChapterReward const reward
        = rewards::rewardMainChapter(*game.save_data, game.rewards(), pair, volume, chapter);
    // The claim key of the chapter is also its id in the story list. A chapter without a row gets
    // an empty title, and the notice still appears.
    StrItem const* row = Util::getIdToStrItem(game.str_list->Story, rewards::chapterClaim(pair, volume, chapter));
    std::string const title = row ? (game.getGengo() == 1 ? row->ENG2 : row->JP2) : std::string();
    std::string text = format(kChapterEnd, {StrManager::getShouStr(chapter), title});
    // A volume bonus takes precedence over the plain line: its pattern gives the total and names
    // the bonus within it. With neither reward, only the ending and the balance are shown.
    if (reward.volume > 0)
        text += ";" + format(kWithVolume, {std::to_string(reward.total()), StrManager::getKanStr(volume), std::to_string(reward.volume)});
    else if (reward.chapter > 0)
        text += ";" + format(kPoints, {std::to_string(reward.total())});
    if (reward.total() > 0)
        log::info("Reading reward: " + std::to_string(reward.total()) + " points for " + rewards::chapterClaim(pair, volume, chapter));
    game.ShowNotice(text + ";" + balanceLine(game));
}

void endOfSideStory(GameController& game, std::string_view id)
{
    int const points = rewards::rewardSideStory(*game.save_data, game.rewards(), id);
    std::string text = format(kSideEnd, {Util::getIdToSubStoryName(*game.str_list, id, game.getGengo())});
    if (points > 0) {
        text += ";" + format(kPoints, {std::to_string(points)});
        log::info("Reading reward: " + std::to_string(points) + " points for " + std::string(id));
    }
    game.ShowNotice(text + ";" + balanceLine(game));
}

void dailyBonus(GameController& game)
{
    // Without a reward day nothing is granted, and the save is left alone.
    std::optional<int> const day = game.rewardDay();
    if (!day)
        return;
    int const points = rewards::rewardDay(*game.save_data, game.rewards(), *day);
    // No points for this day means no notice and no log line.
    if (points <= 0)
        return;
    log::info("Daily bonus: " + std::to_string(points) + " points for " + std::to_string(game.save_data->reward_day));
    game.ShowNotice(format(kDaily, {std::to_string(points)}) + ";" + balanceLine(game));
}

}
