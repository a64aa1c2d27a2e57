#pragma once

#include "platform/engine/Object.h"

#include <functional>
#include <string>
#include <string_view>

namespace qm {

// The fades every pop-up shares: in from transparent over Const::FADE_TIME_DEF, out to
// transparent over the same time. `done` runs when the fade ends, never when the pop-up went
// first.
void fadeInFromTransparent(Object& popup, std::function<void()> done);
void fadeOutThen(Object& popup, std::function<void()> done);
// Fades out and then destroys the pop-up; `then` runs once it is gone.
void fadeOutAndDestroy(Object& popup, std::function<void()> then = {});

// A dialog (a behaviour with a `flg`) fades in from transparent and takes taps only once that
// is done.
template <class Dialog>
void fadeInThenTakeTaps(Dialog& dialog)
{
    dialog.flg = false;
    fadeInFromTransparent(dialog.object(), [ref = ComponentRef<Dialog>(dialog)] {
        if (Dialog* shown = ref.get())
            shown->flg = true;
    });
}

// Begins a dialog's close: false while it takes no taps; else the taps end, and it fades out and
// is destroyed, and then `then` runs.
template <class Dialog>
bool closeDialog(Dialog& dialog, std::function<void()> then = {})
{
    if (!dialog.flg)
        return false;
    dialog.flg = false;
    fadeOutAndDestroy(dialog.object(), std::move(then));
    return true;
}

// The parent of pop-ups a screen opens: the story save window (the novel layer) for the
// pop-ups opened while reading, so that they show above the reading screen; else the pop-up
// layer.
Object& popUpParent(bool fromReading);

// A copy of the pop-up template under `parent`, with its behaviour T. Null, with a log line
// naming `what`, when the template is missing or carries no T (the copy is then destroyed).
Object* copyPopUpTemplate(ObjectPtr const& source, Object& parent, std::string_view what);
void refusePopUpCopy(Object& copy, std::string_view what);
template <class T>
T* openPopUp(ObjectPtr const& source, Object& parent, std::string_view what)
{
    Object* copy = copyPopUpTemplate(source, parent, what);
    if (!copy)
        return nullptr;
    if (T* popup = copy->get<T>())
        return popup;
    refusePopUpCopy(*copy, what);
    return nullptr;
}

}
