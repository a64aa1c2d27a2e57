#include "story/NovelUi.h"

#include "core/GameController.h"
#include "platform/novel/NovelPlayer.h"
#include "story/AdvController.h"
#include "story/StoryLaunch.h"

namespace qm {

void NovelUi::update(float)
{
    GameController* game = GameController::Instance;
    if (!game)
        return;
    if (NovelPlayer* player = game->novelPlayer(); player && player != connected_)
        connect(*player);
    bool const reading = mainGame && mainGame->activeSelf();
    if (playLayer->activeSelf() != reading)
        playLayer->setActive(reading);
}

void NovelUi::connect(NovelPlayer& player)
{
    GameController& game = *GameController::Instance;
    connected_ = &player;
    menu_.emplace(game);
    player.on_back = [this] { menu_->backButtonClicked(); };
    player.on_menu = [this] { menu_->endSinario(); };
    player.on_backlog_open = [&game] { StoryLaunch::of(game).Sample(); };
    mainGame = player.root().require("Game");
    playLayer->setAsLastSibling();
    AdvController& view = playLayer->need<AdvController>();
    view.player = &player;
    view.name_tag = player.root().require("Game/Window/NameTag");
    view.main_text = player.root().require("Game/Window/Text");
}

}
