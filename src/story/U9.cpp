/*
 * Builds the list of favourite slots and takes it down again. setItem() makes fresh copies of the
 * template, each named by its number, and slot() finds a copy by that name. The slots ask flg
 * before they act on a tap; setItem() raises it and close() drops it at once, while the list is
 * still fading.
 */
#include "story/U9.h"

#include "content/Const.h"
#include "core/GameController.h"
#include "core/PopUp.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectTweens.h"
#include "platform/engine/OpacityGroup.h"
#include "story/SaveLoadWindow.h"
#include "story/U9_SaveLoadItemOne2.h"
#include "story/U9_SioriPopUp2.h"

#include <string>

namespace qm {

namespace {

GameController& game() { return *GameController::Instance; }

// Destroyed at the end of the frame; renamed first so that a slot's name finds only the new one.
void clearSlots(Object& content)
{
    for (auto const& old : content.children()) {
        old->setName("~gone");
        destroy(*old);
    }
}

}

void U9::declare()
{
    field("item", item);
    field("popup2", popup2);
    field("loadpopup", loadpopup);
    handle("BackToTop", [this] { BackToTop(); });
}

Object& U9::content() const { return object().require("Story/Viewport/Content"); }

Object* U9::slot(int no) const { return content().child(std::to_string(no)); }

void U9::setItem(bool save)
{
    flg = true;
    // close() fades the screen to 0, so a list opened again has to be made opaque first.
    object().need<OpacityGroup>().setAlpha(1);
    clearSlots(content());
    if (!item)
        return;
    for (int no = 0; no < kSlots; ++no) {
        Object& copy = instantiate(*item, content());
        copy.setName(std::to_string(no));
        if (auto* favourite = copy.get<U9_SaveLoadItemOne2>())
            favourite->init(no, save);
    }
}

void U9::close()
{
    flg = false;
    // The callback holds an ObjectRef and not this, because the screen may be gone when the fade
    // ends. The slots are cleared only then, so they stay visible during the fade.
    fadeOpacity(engine()->tweens(), object(), 0, Const::FADE_TIME_DEF).onComplete([ref = ObjectRef(object())] {
        Object* screen = ref.get();
        if (!screen)
            return;
        clearSlots(screen->require("Story/Viewport/Content"));
        screen->setActive(false);
    });
}

void U9::BackToTop()
{
    // close() clears flg, so a second press during the fade does not leave the list twice.
    if (!flg)
        return;
    close();
    leaveSaveList(game());
}

void U9::popUp2(int no)
{
    if (auto* question = openPopUp<U9_SioriPopUp2>(popup2, object(), "favourite question"))
        question->init2(no);
}

}
