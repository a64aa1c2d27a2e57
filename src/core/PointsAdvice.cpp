/*
 * Builds the advice on earning points from the reward table each time the notice is enabled, and
 * offers a direct way to the main story. Each way of earning pairs a table field with its phrase,
 * so the sentence follows whatever amounts the table holds.
 */
#include "core/PointsAdvice.h"

#include "content/Const.h"
#include "content/StrManager.h"
#include "core/GameController.h"
#include "core/Kyotu.h"
#include "core/TopMenu.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Label.h"

#include <vector>

namespace qm {
namespace {

struct Way {
    int RewardTable::*points;
    LocalizeString text;
};

std::vector<Way> const& ways()
{
    // The order here is the order in the sentence. A new way needs only a RewardTable field and a
    // phrase with {0} for its amount.
    static std::vector<Way> const list{
        {&RewardTable::main_chapter, {"メインストーリーの章を初めて読み終えると{0}ポイント", "{0} for each main-story chapter you finish for the first time"}},
        {&RewardTable::volume, {"巻を全部読むと{0}ポイント", "{0} more for a whole volume"}},
        {&RewardTable::side_story, {"サブストーリーを初めて読み終えると{0}ポイント", "{0} for each side story you finish"}},
        {&RewardTable::daily, {"毎日のボーナスで{0}ポイント", "{0} as a daily bonus"}},
    };
    return list;
}

}

void PointsAdvice::declare() { handle("goMainStory", [this] { goMainStory(); }); }

std::string PointsAdvice::howToEarn(RewardTable const& table)
{
    static LocalizeString const opening{"ポイントは読んで貯まります。", "Points come from reading: "};
    static LocalizeString const separator{"、", ", "};
    static LocalizeString const closing{"。", "."};
    static LocalizeString const none{"ポイントはストーリーを読んで貯まります。", "Points come from reading the stories."};
    std::string text = opening.GetString();
    bool first = true;
    for (Way const& way : ways()) {
        // With 10 for a chapter, 5 for a side story and 0 for the rest, the English text becomes
        // "Points come from reading: 10 for each main-story chapter you finish for the first time,
        // 5 for each side story you finish."
        int const points = table.*way.points;
        if (points <= 0)
            continue;
        if (!first)
            text += separator.GetString();
        first = false;
        text += StrManager::format(way.text.GetString(), {std::to_string(points)});
    }
    // `first` is still true when no amount was positive; the opening is then dropped for a
    // sentence without numbers.
    return first ? none.GetString() : text + closing.GetString();
}

void PointsAdvice::onEnable()
{
    GameController* game = GameController::Instance;
    if (!game || !game->save_data)
        return;
    object().require<Label>("Text").setText(howToEarn(game->rewards()));
    object().require<Label>("GoMain/Text").setText(goMainStr.GetString());
}

void PointsAdvice::goMainStory()
{
    GameController& game = *GameController::Instance;
    for (auto const& popUp : game.pop_up_layer->children())
        destroy(*popUp);
    Kyotu::leaveFor(SCENE_ID::U2_1);
    // The same header and story-kind settings as the common menu's main-story entry, where 1 also
    // stands for the main story.
    game.top_menu->need<TopMenu>().showAutoSaveButton(game.save_data->adv_auto);
    game.select_story_kbn = 1;
}

}
