/*
 * A tap asks about the autosave unless a dialog is already shown; select_story_kbn 1 picks the
 * main item, any other value the sub item.
 */
#include "story/AutoSaveButton.h"

#include "core/GameController.h"
#include "story/SaveSlots.h"

namespace qm {

void AutoSaveButton::declare()
{
    field("loadpopup", loadpopup);
    handle("checkAutoSave", [this] { checkAutoSave(); });
}

void AutoSaveButton::checkAutoSave()
{
    GameController& game = *GameController::Instance;
    if (game.dialogShown())
        return;
    qm::checkAutoSave(game, game.select_story_kbn == 1 ? kMainAutoItem : kSubAutoItem, loadpopup);
}

}
