/*
 * Opens, fades and closes the dialogs copied from a template. Both fades write the caller's
 * `accepting` flag, which keeps input out while the dialog is not fully shown.
 */
#include "story/StoryDialog.h"

#include "content/Const.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectTweens.h"
#include "platform/engine/OpacityGroup.h"

#include <string>

namespace qm {

void fadeInDialog(Object& dialog, bool& accepting)
{
    accepting = false;
    dialog.need<OpacityGroup>().setAlpha(0);
    dialog.setActive(true);
    // The callback keeps a reference to the caller's flag, so the flag has to live until the fade
    // ends.
    fadeOpacity(dialog.engine()->tweens(), dialog, 1, Const::FADE_TIME_DEF).onComplete([&accepting] {
        accepting = true;
    });
}

void closeDialog(Object& dialog, bool& accepting, std::function<void()> then)
{
    accepting = false;
    // The dialog is looked up again through an ObjectRef because it may be gone before the fade
    // ends; `then` runs in that case too.
    fadeOpacity(dialog.engine()->tweens(), dialog, 0, Const::FADE_TIME_DEF)
        .onComplete([ref = ObjectRef(dialog), then = std::move(then)] {
            if (Object* gone = ref.get())
                destroy(*gone);
            if (then)
                then();
        });
}

Object* copyDialog(ObjectPtr const& source, Object& parent, std::string_view what)
{
    if (!source) {
        log::error("The " + std::string(what) + " cannot be opened: no template for it");
        return nullptr;
    }
    Object& copy = instantiate(*source, parent);
    return &copy;
}

void refuseDialog(Object& copy, std::string_view what)
{
    log::error("The " + std::string(what) + " template " + copy.name() + " has no behaviour for it");
    destroy(copy);
}

}
