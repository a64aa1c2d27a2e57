#include "story/NovelUi.h"

#include "core/GameController.h"
#include "platform/novel/NovelPlayer.h"
#include "story/AdvController.h"
#include "story/SaveLoadWindow.h"
#include "story/StoryLaunch.h"

namespace qm {

void NovelUi::update(float)
{
    GameController* game = GameController::Instance;
    if (!game)
        return;
    NovelPlayer* player = game->novelPlayer();
    if (player && player != connected_)
        connect(*player);
    if (!player)
        return;
    // The title bar goes with the message window when the reader hides it to see the picture,
    // and leaves the player's own views their whole screen.
    bool const reading = mainGame && mainGame->activeSelf();
    bool const bar = reading && !player->windowHidden() && !player->ownViewOpen();
    if (playLayer->activeSelf() != bar)
        playLayer->setActive(bar);
    player->setCovered(reading && coveredByGame(*player));
}

bool NovelUi::coveredByGame(NovelPlayer const& player) const
{
    // The common menu, the settings opened while reading, a fade: anything of the layer's own
    // over the player but its title bar; and the favourites, which lie above the layer.
    if (GameController::Instance->GetScene(SCENE_ID::U9).object().activeSelf())
        return true;
    for (auto const& child : object().children())
        if (child.get() != &player.root() && child.get() != playLayer.get() && child->activeSelf() && !child->destroyed())
            return true;
    return false;
}

void NovelUi::connect(NovelPlayer& player)
{
    GameController& game = *GameController::Instance;
    connected_ = &player;
    menu_.emplace(game);
    player.on_back = [this] { menu_->backButtonClicked(); };
    player.on_menu = [this] { menu_->endSinario(); };
    player.on_backlog_open = [&game] { StoryLaunch::of(game).Sample(); };
    player.on_save = [&game] { game.popUpAdvSave("U2"); };
    StoryLaunch::of(game).showLoadWindow = [&game](int mode, bool) { showLoadWindow(game, mode); };
    mainGame = player.root().require("Game");
    playLayer->setAsLastSibling();
    AdvController& view = playLayer->need<AdvController>();
    view.player = &player;
    view.name_tag = player.root().require("Game/Window/NameTag");
    view.main_text = player.root().require("Game/Window/Text");
}

}
