/*
 * Toggles the language and the reading mode in the shared save record, writes each change to the
 * preferences at once and redraws the marks from the record. The flg gate is open only between the
 * end of the fade-in and the start of the fade-out, so taps during either fade do nothing. A
 * language switch is remembered until the pop-up closes, and only then are the texts refreshed.
 */
#include "home/U7_GengopopUp.h"

#include "content/UpdateText.h"
#include "core/GameController.h"
#include "core/ScreenContracts.h"
#include "core/PopUp.h"
#include "platform/engine/Engine.h"
#include "platform/services/PreferenceStore.h"

#include <string>

namespace qm {

void U7_GengopopUp::declare()
{
    handle("changeGengo", [this] { changeGengo(); });
    handle("changeNovel", [this] { changeNovel(); });
    handle("close", [this] { close(); });
}

void U7_GengopopUp::init()
{
    flg = false;
    fadeInFromTransparent(object(), [this] { flg = true; });
    showMarks();
}

void U7_GengopopUp::showMarks()
{
    SaveData const& record = *GameController::Instance->save_data;
    Object& self = object();
    // Only 0 selects the first mark of each pair; any other value lights the second, so exactly
    // one of the two is on.
    self.require("Bg/GengoBg/JP-M").setActive(record.gengo == 0);
    self.require("Bg/GengoBg/EN-M").setActive(record.gengo != 0);
    self.require("Bg/Novel/Illust").setActive(record.scenario_type == 0);
    self.require("Bg/Novel/TextOnly").setActive(record.scenario_type != 0);
}

void U7_GengopopUp::changeGengo()
{
    if (!flg)
        return;
    switchGengo(*environment_);
    showMarks();
    // Stays set even when a second tap restores the first language; closing then still sends one
    // refresh.
    gengo_changed = true;
}

void switchGengo(GameEnvironment& environment)
{
    GameController& game = *GameController::Instance;
    SaveData& record = *game.save_data;
    // The record changes before the title and the controller are called below, so that both
    // already find the new language in it.
    record.gengo = record.gengo == 0 ? 1 : 0;
    environment.preferences.set("gengo", std::to_string(record.gengo));
    environment.preferences.flush();
    if (Object* title = game.u20.get(); title && title->activeInHierarchy())
        if (TitleScreen* screen = game.titleScreen())
            screen->init();
    game.UpdateLanguageSetting();
}

void U7_GengopopUp::changeNovel()
{
    if (!flg)
        return;
    SaveData& record = *GameController::Instance->save_data;
    record.scenario_type = record.scenario_type == 0 ? 1 : 0;
    environment_->preferences.set("scenario", std::to_string(record.scenario_type));
    environment_->preferences.flush();
    showMarks();
}

void U7_GengopopUp::close()
{
    if (!flg)
        return;
    // Cleared before the fade, so a second tap cannot start another fade and destroy.
    flg = false;
    fadeOutAndDestroy(object());
    if (gengo_changed) {
        gengo_changed = false;
        // The controller's screens, the novel player and the story save window all live below
        // the root, so one request reaches them all, each once.
        broadcastUpdateText(engine()->root());
    }
}

U7_GengopopUp* openLanguagePopUp(ObjectPtr const& gengo_popup, Object& parent)
{
    U7_GengopopUp* popup = openPopUp<U7_GengopopUp>(gengo_popup, parent, "language pop-up");
    if (popup)
        popup->init();
    return popup;
}

}
