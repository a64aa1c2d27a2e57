/*
 * Checks a save slot before it is read and hands it to the story launch. The selection has to be
 * in place before advLoad, because the launch decides by its kind between main and side story.
 * checkAutoSave only asks; the load is left to the question.
 */
#include "story/SaveSlots.h"

#include "content/LocalizeString.h"
#include "core/GameController.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/novel/NovelPlayer.h"
#include "story/StoryLaunch.h"
#include "story/U9_LoadPopUp.h"

namespace qm {

namespace {

const LocalizeString kUnknownStoryStr{"このセーブのお話が見つかりません", "The story of this save cannot be found"};

// The order here is pair, volume, chapter, kind, unlike the rows of adv_save, where the kind comes
// second. All four are plain integers, so a swap would compile.
void select(GameController& game, int32_t pair, int32_t volume, int32_t chapter, int32_t kind)
{
    game.select_char_no = pair;
    game.select_story_no = volume;
    game.select_sinario_no = chapter;
    game.select_story_kbn = kind;
}

}

void selectMainAutoSave(GameController& game)
{
    SaveData const& d = *game.save_data;
    select(game, d.adv_auto_pair, d.adv_auto_kan, d.adv_auto_sho, d.adv_auto_kbn);
}

void selectSubAutoSave(GameController& game)
{
    SaveData const& d = *game.save_data;
    select(game, d.adv_auto_pair_sub, d.adv_auto_kan_sub, d.adv_auto_sho_sub, d.adv_auto_kbn_sub);
}

bool itemHasData(GameController& game, size_t item)
{
    NovelPlayer* player = game.novelPlayer();
    return player && item < NovelSaveManager::kSlotCount && player->saves().slot(item).has_data;
}

// False does not mean the save can be read: it also comes back without a player, for an item past
// the last slot and for an empty slot. Callers test for data themselves.
bool refuseUnknownStory(GameController& game, size_t item)
{
    NovelPlayer* player = game.novelPlayer();
    if (!player || item >= NovelSaveManager::kSlotCount)
        return false;
    NovelSaveData const& save = player->saves().slot(item);
    if (!save.has_data || player->canOpen(save))
        return false;
    log::error("The save " + std::to_string(item) + " names no story of the books (" + save.label + "): it is not read");
    game.ShowToast(kUnknownStoryStr, nullptr);
    return true;
}

void advLoad(GameController& game, size_t item)
{
    NovelPlayer* player = game.novelPlayer();
    if (!player) {
        log::error("The saved story cannot be opened: there is no novel player");
        return;
    }
    // The item is not range-checked here, so callers must pass a valid slot.
    StoryLaunch& launch = StoryLaunch::of(game);
    launch.ShowAutoSaveButton(false);
    launch.loadStory(player->saves().slot(item));
}

void checkAutoSave(GameController& game, size_t item, ObjectPtr const& loadpopup)
{
    if (!itemHasData(game, item) || refuseUnknownStory(game, item))
        return;
    if (U9_LoadPopUp* question = U9_LoadPopUp::open(loadpopup, *game.pop_up_layer))
        question->init(item);
}

}
