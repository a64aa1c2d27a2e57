#pragma once

#include "content/LocalizeString.h"
#include "core/ScreenContracts.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

#include <functional>
#include <string_view>

namespace qm {

// One template, three uses: the toast the controller shows (a message that goes by itself after
// 2 s and then runs `postAction`), the done notice after a save (the same, then back to where
// the list was opened from) and the question whether to save. Its buttons act only once it has
// faded in and until it begins to close.
class U9_SioriPopUp2 : public BehaviourOf<U9_SioriPopUp2>, public ToastView {
public:
    static constexpr std::string_view kTypeName = "U9_SioriPopUp2";
    // How long the toast and the done notice stay.
    static constexpr double kShowSeconds = 2;

    bool flg = false;
    std::function<void()> postAction;

    void declare() override;

    void ShowToast(LocalizeString const& message, std::function<void()> postAction) override;
    void ng() { close(); }
    // Runs `postAction` and fades out.
    void close();

private:
    void show(std::string const& text, std::function<void()> after);
};

}
