#include "story/U9_SioriPopUp2.h"

#include "core/PopUp.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Label.h"

namespace qm {

void U9_SioriPopUp2::declare()
{
    handle("ng", [this] { ng(); });
    handle("close", [this] { close(); });
}

void U9_SioriPopUp2::show(std::string const& text, std::function<void()> after)
{
    object().require<Label>("Bg/Text").setText(text);
    fadeInThenTakeTaps(*this);
    if (!after)
        return;
    engine()->tweens().delayedCall(object().weak_from_this(), kShowSeconds,
        [ref = ComponentRef<U9_SioriPopUp2>(*this), after = std::move(after)] {
            if (U9_SioriPopUp2* popup = ref.get(); popup && popup->flg)
                after();
        });
}

void U9_SioriPopUp2::ShowToast(LocalizeString const& message, std::function<void()> action)
{
    postAction = std::move(action);
    show(message.GetString(), [this] { close(); });
}

void U9_SioriPopUp2::close()
{
    if (!flg)
        return;
    if (postAction)
        std::exchange(postAction, nullptr)();
    closeDialog(*this);
}

}
