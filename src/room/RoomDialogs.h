#pragma once

// Until the shared dialog fades are in core: the same two helpers the room's pop-ups use.
#include "home/PopUp.h"

#include <functional>
#include "platform/engine/Object.h"

namespace qm {

template <class Dialog>
void fadeInThenTakeTaps(Dialog& dialog)
{
    dialog.flg = false;
    fadeInFromTransparent(dialog.object(), [ref = ComponentRef<Dialog>(dialog)] {
        if (Dialog* shown = ref.get())
            shown->flg = true;
    });
}

template <class Dialog>
bool closeDialog(Dialog& dialog, std::function<void()> then = {})
{
    if (!dialog.flg)
        return false;
    dialog.flg = false;
    fadeOutThen(dialog.object(), [ref = ObjectRef(dialog.object()), then = std::move(then)] {
        if (Object* gone = ref.get())
            destroy(*gone);
        if (then)
            then();
    });
    return true;
}

}
