/*
 * Keeps the debug line of the reading view: onEnable decides whether it shows, and update refills
 * it from the novel player while it does.
 */
#include "story/AdvController.h"

#include "core/GameController.h"
#include "platform/engine/Label.h"
#include "platform/novel/NovelPlayer.h"

#include <string>

namespace qm {

void AdvController::onEnable()
{
    if (GameController const* game = GameController::Instance)
        debug->setActive(game->isDebug);
}

void AdvController::update(float)
{
    // The player is null until the novel layer sets it. A label "intro" at row 12 reads "intro
    // row 12".
    if (player && debug->activeSelf())
        debug->need<Label>().setText(player->label() + "  row " + std::to_string(player->row()));
}

}
