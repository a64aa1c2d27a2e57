/*
 * Runs the common menu from its fade-in to its destruction. Taps count only while `flg` is set,
 * which happens when the fade-in ends and is undone by the first close, so one opened menu acts on
 * one entry. The entries for stories, shop and room start the scene change, close the menu and
 * then end a story being read, while bookmarks and settings open over what is shown and leave the
 * story running.
 */
#include "core/Kyotu.h"

#include "content/Const.h"
#include "content/StrManager.h"
#include "core/GameController.h"
#include "core/HomeScene.h"
#include "core/TopMenu.h"
#include "data/UtilPoint.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Label.h"
#include "platform/engine/ObjectTweens.h"

#include <string>

namespace qm {

GameController& Kyotu::game() { return *GameController::Instance; }

TopMenu& Kyotu::header() { return game().top_menu->need<TopMenu>(); }

void Kyotu::declare()
{
    handle("siori", [this] { siori(); });
    handle("goMain", [this] { goMain(); });
    handle("goSub", [this] { goSub(); });
    handle("shop", [this] { shop(); });
    handle("room", [this] { room(); });
    handle("setting", [this] { setting(); });
    handle("close", [this] { close(); });
}

void Kyotu::open(bool reading)
{
    fromReading = reading;
    HomeScene* opener = sioriOpener();
    // The bookmark entry is hidden both when the home screen has no opener and when its opener is
    // not ready yet.
    object().require("Bg/Siori").setActive(opener && opener->canOpenSiori());
    object().require<Label>("Bg/Point").setText("");
    fadeOpacity(engine()->tweens(), object(), 1, Const::FADE_TIME_DEF).onComplete([this] {
        flg = true;
        flg2 = true;
    });
}

void Kyotu::update(float)
{
    if (!GameController::Instance || !game().save_data)
        return;
    // The balance is read again every frame, so points gained while the menu is open show at once:
    // a balance of 120 reads "You have 120 points".
    std::string const points = std::to_string(Util::getPoint(*game().save_data));
    object().require<Label>("Bg/Point").setText(StrManager::format(pointStr.GetString(), {points}));
}

void Kyotu::close()
{
    if (!flg)
        return;
    // Cleared before the fade starts, so a second tap during the fade-out neither starts another
    // fade nor destroys the object twice.
    flg = false;
    fadeOpacity(engine()->tweens(), object(), 0, Const::FADE_TIME_DEF).onComplete([this] {
        destroy(object());
    });
}

bool Kyotu::destinationShown(SCENE_ID destination) const
{
    return game().GetScene(destination).object().activeSelf();
}

void Kyotu::leaveTo(SCENE_ID destination)
{
    target_id = destination;
    leaveFor(destination);
}

void Kyotu::leaveFor(SCENE_ID destination)
{
    // Static and free of menu state, so PointsAdvice can use the same way out without a menu being
    // open.
    game().changeScene(1, game().getNowSceneID(), destination, -1);
    header().fadeMenu(true, true, true, 0, Const::FADE_TIME_DEF);
    header().fadeSubTitle(0, Const::FADE_TIME_DEF);
}

void Kyotu::endStory()
{
    if (!fromReading)
        return;
    if (StorySide* side = header().story)
        side->endScenario();
    else
        log::error("The common menu cannot end the story: no story side is connected");
}


HomeScene* Kyotu::sioriOpener()
{
    // HomeScene is a plain interface, so the components are searched by cast; the first match
    // wins, and null means that none implements it.
    for (auto const& component : game().GetScene(SCENE_ID::U1).object().components())
        if (auto* opener = dynamic_cast<HomeScene*>(component.get()))
            return opener;
    return nullptr;
}

void Kyotu::siori()
{
    if (!flg)
        return;
    if (HomeScene* opener = sioriOpener())
        opener->openSiori(fromReading);
    else
        log::error("The bookmarks cannot be opened: the home screen has no bookmark pop-up");
    close();
}

void Kyotu::goStory(SCENE_ID destination, int kbn, bool autosave_shown)
{
    // A tap for the screen already shown is ignored and leaves the menu open.
    if (!flg || destinationShown(destination))
        return;
    if (fromReading) {
        // The autosave must come before `select_story_kbn` is overwritten below: the old value
        // tells which kind of story is being left. Going from a main story (1) to the side stories
        // (2) still has to call SaveAutoMain.
        if (StorySide* side = header().story)
            game().select_story_kbn == 1 ? side->SaveAutoMain() : side->SaveAutoSub();
        else
            log::error("The common menu cannot write the autosave: no story side is connected");
    }
    leaveTo(destination);
    header().showAutoSaveButton(autosave_shown);
    game().select_story_kbn = kbn;
    close();
    // Still valid after close(), since the object is destroyed only when the fade-out completes.
    endStory();
}

void Kyotu::goMain() { goStory(SCENE_ID::U2_1, 1, game().save_data->adv_auto); }

void Kyotu::goSub() { goStory(SCENE_ID::U3_1, 2, game().save_data->adv_auto_sub); }

void Kyotu::shop()
{
    if (!flg || destinationShown(SCENE_ID::U4_1))
        return;
    header().showAutoSaveButton(false);
    leaveTo(SCENE_ID::U4_1);
    close();
    endStory();
}

void Kyotu::room()
{
    if (!flg || destinationShown(SCENE_ID::U5_1))
        return;
    leaveTo(SCENE_ID::U5_1);
    header().showAutoSaveButton(false);
    close();
    endStory();
}

void Kyotu::setting()
{
    if (!flg)
        return;
    if (fromReading)
        header().showU7FromReading();
    else
        header().showU7();
    close();
}

}
