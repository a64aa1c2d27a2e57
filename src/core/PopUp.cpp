/*
 * Holds the fades, parent choice and template copying that pop-ups share. The closing helpers
 * build on one fade-out, with destruction and the caller's follow-up chained to its completion.
 */
#include "core/PopUp.h"

#include "core/GameController.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectTweens.h"

namespace qm {

void fadeInFromTransparent(Object& popup, std::function<void()> done)
{
    // Made transparent before it is activated, so the pop-up cannot appear at full opacity before
    // the fade begins.
    popup.need<OpacityGroup>().setAlpha(0);
    popup.setActive(true);
    if (GameController::Instance)
        GameController::Instance->playSound("popup");
    auto tween = fadeOpacity(popup.engine()->tweens(), popup, 1, Const::FADE_TIME_DEF);
    if (done)
        tween.onComplete(std::move(done));
}

void fadeOutThen(Object& popup, std::function<void()> done)
{
    auto tween = fadeOpacity(popup.engine()->tweens(), popup, 0, Const::FADE_TIME_DEF);
    if (done)
        tween.onComplete(std::move(done));
}

void fadeOutAndDestroy(Object& popup, std::function<void()> then)
{
    // The callback keeps a checked reference instead of a plain one, because the object may be
    // gone by the time it runs; `then` does not depend on that check.
    fadeOutThen(popup, [ref = ObjectRef(popup), then = std::move(then)] {
        if (Object* gone = ref.get())
            destroy(*gone);
        if (then)
            then();
    });
}

Object& popUpParent(bool fromReading)
{
    GameController& game = *GameController::Instance;
    return fromReading ? *game.save_window : *game.pop_up_layer;
}

Object* copyPopUpTemplate(ObjectPtr const& source, Object& parent, std::string_view what)
{
    if (!source) {
        log::error("The " + std::string(what) + " cannot be opened: no template for it");
        return nullptr;
    }
    return &instantiate(*source, parent);
}

void refusePopUpCopy(Object& copy, std::string_view what)
{
    // The name is read for the log before the copy is destroyed.
    log::error("The " + std::string(what) + " template " + copy.name() + " has no behaviour for it");
    destroy(copy);
}

}
