#pragma once

#include "content/UpdateText.h"
#include "platform/engine/Behaviour.h"

namespace qm {

// Keeps `englishObj` active in English and `japaneseObj` otherwise, the other one inactive,
// whenever its object is shown and on the refresh request. Paths are relative to its object:
//     "behaviour": {"type": "LocalizationObject", "japaneseObj": "Jp", "englishObj": "En"}
// An object left unset or destroyed is skipped.
class LocalizationObject : public BehaviourOf<LocalizationObject>, public UpdateTextTarget {
public:
    static constexpr std::string_view kTypeName = "LocalizationObject";

    ObjectRef japaneseObj;
    ObjectRef englishObj;

    void declare() override;
    void onEnable() override { UpdateText(); }
    void UpdateText() override;
};

}
