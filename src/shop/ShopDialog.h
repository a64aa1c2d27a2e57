#pragma once

#include "home/PopUp.h"
#include "platform/engine/Object.h"

#include <string>
#include <string_view>

namespace qm {

// Every shop dialog fades in from transparent and takes taps (its `flg`) only once that is done.
template <class Dialog>
void fadeInThenTakeTaps(Dialog& dialog)
{
    dialog.flg = false;
    fadeInFromTransparent(dialog.object(), [ref = ObjectRef(dialog.object())] {
        if (Object* shown = ref.get())
            if (Dialog* ready = shown->template get<Dialog>())
                ready->flg = true;
    });
}

// Begins a dialog's close: false while it takes no taps; else the taps end, and it fades out and
// is destroyed.
template <class Dialog>
bool closeDialog(Dialog& dialog)
{
    if (!dialog.flg)
        return false;
    dialog.flg = false;
    fadeOutAndDestroy(dialog.object());
    return true;
}

// Destroys the dialog of that name in the pop-up layer, when there is one.
void destroyPopUp(std::string_view name);

// A set's side story can be read from the shop in the novel player (text mode has no reading
// screen of side stories yet).
bool sideStoryReadable();
// Starts the side story `story` from the shop and hides the item list.
void readSideStoryFromShop(std::string const& story);

// The balance, "<size=24>" + price + " <size=20>Points" and the other point texts.
std::string priceLabel(std::string const& price);

}
