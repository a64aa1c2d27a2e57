#pragma once

#include "platform/engine/Object.h"

#include <functional>
#include <string>
#include <string_view>

namespace qm {

// The fades every pop-up of the title and the settings shares: in from transparent over
// Const::FADE_TIME_DEF, out to transparent over the same time. `done` runs when the
// fade ends, never when the pop-up went first.
void fadeInFromTransparent(Object& popup, std::function<void()> done);
void fadeOutThen(Object& popup, std::function<void()> done);
// Fades out and then destroys the pop-up.
void fadeOutAndDestroy(Object& popup);

// The parent of pop-ups a screen opens: the story save window (the novel layer) for the
// settings opened while reading, so that they show above the reading screen; else the pop-up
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
