#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

#include <string_view>

namespace qm {

// The autosave button over the pair screens (the controller's autoSaveBtnObj): a tap asks
// whether to read on from the autosave of the kind the selection names.
class AutoSaveButton : public BehaviourOf<AutoSaveButton> {
public:
    static constexpr std::string_view kTypeName = "AutoSaveButton";

    AutoSaveButton() = default;
    AutoSaveButton(AutoSaveButton const& other) : BehaviourOf<AutoSaveButton>(other) {}

    ObjectPtr loadpopup;

    void declare() override;
    void checkAutoSave();
};

}
