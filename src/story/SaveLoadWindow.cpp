/*
 * Puts the bookmark list or the favourites screen up for the controller and takes the list down
 * again. The show functions prepare the bar or the mode before the screen appears. The close
 * functions touch only the list and its bar; leaveSaveList is a separate step after them that
 * settles which screen follows.
 */
#include "story/SaveLoadWindow.h"

#include "content/StringTable.h"
#include "core/GameController.h"
#include "platform/engine/Label.h"
#include "platform/novel/NovelPlayer.h"
#include "story/NovelSaveLoadView.h"
#include "story/U9.h"

namespace qm {

namespace {

void showTopBar(NovelSaveLoadView& view)
{
    view.topObj->setActive(true);
    view.sceneTitleText->need<Label>().setText(StringTable::bookmarkStr.GetString());
}

void showFavourites(GameController& game, bool save)
{
    Scene& screen = game.GetScene(SCENE_ID::U9);
    screen.object().need<U9>().setItem(save);
    screen.SetVisible(true);
}

}

NovelSaveLoadView& saveLoadView(GameController& game)
{
    return game.save_window->require("SaveLoad").need<NovelSaveLoadView>();
}

void showSaveWindow(GameController& game, int kbn)
{
    // Any value but 1 leads to the favourites, not just 0.
    if (kbn != 1) {
        showFavourites(game, true);
        return;
    }
    NovelSaveLoadView& view = saveLoadView(game);
    showTopBar(view);
    if (NovelPlayer* player = game.novelPlayer())
        player->root().require("Game").setActive(true);
    view.OpenSave();
}

void showLoadWindow(GameController& game, int kbn)
{
    if (kbn != 1) {
        showFavourites(game, false);
        return;
    }
    NovelSaveLoadView& view = saveLoadView(game);
    showTopBar(view);
    view.OpenLoad();
}

void closeSaveLoadWindow(GameController& game) { saveLoadView(game).topObj->setActive(false); }

void closeSaveLoadWindow2(GameController& game)
{
    NovelSaveLoadView& view = saveLoadView(game);
    view.topObj->setActive(false);
    view.close();
}

void leaveSaveList(GameController& game)
{
    // While a story is read, only a return aimed at U9 is redirected: to list_opened_over, or to
    // save_parent_id when that is None. Any other target stays.
    if (!game.isNovelReading)
        game.RestoreWindowBeforeLoading();
    else if (game.next_scene_id == SCENE_ID::U9)
        game.next_scene_id = game.list_opened_over == SCENE_ID::None ? game.save_parent_id : game.list_opened_over;
}

}
