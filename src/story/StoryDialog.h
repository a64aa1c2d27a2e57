#pragma once

#include "platform/engine/Object.h"

#include <functional>
#include <string_view>

namespace qm {

// The fades the story's save dialogs share. A dialog is shown transparent and faded in over
// Const::FADE_TIME_DEF; only then does `accepting` become true and its buttons act. Closing
// clears `accepting` at once, fades it out and destroys it; `then` runs when it is gone.
void fadeInDialog(Object& dialog, bool& accepting);
void closeDialog(Object& dialog, bool& accepting, std::function<void()> then = {});

// A copy of `source` under `parent` with its behaviour T; null, with a log line naming `what`,
// when the template is missing or carries no T.
Object* copyDialog(ObjectPtr const& source, Object& parent, std::string_view what);
void refuseDialog(Object& copy, std::string_view what);
template <class T>
T* openDialog(ObjectPtr const& source, Object& parent, std::string_view what)
{
    Object* copy = copyDialog(source, parent, what);
    if (!copy)
        return nullptr;
    if (T* dialog = copy->get<T>())
        return dialog;
    refuseDialog(*copy, what);
    return nullptr;
}

}
