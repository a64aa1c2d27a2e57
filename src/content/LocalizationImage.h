#pragma once

#include "content/UpdateText.h"
#include "platform/engine/Behaviour.h"

#include <string>

namespace qm {

// Shows `englishSprite` in English and `japaneseSprite` otherwise in the image of its object
// (resource paths), whenever the object is shown and on the refresh request.
//     "behaviour": {"type": "LocalizationImage", "japaneseSprite": "UI/Title/logo_jp",
//                   "englishSprite": "UI/Title/logo_en"}
class LocalizationImage : public BehaviourOf<LocalizationImage>, public UpdateTextTarget {
public:
    static constexpr std::string_view kTypeName = "LocalizationImage";

    std::string japaneseSprite;
    std::string englishSprite;

    void declare() override;
    void onEnable() override { UpdateText(); }
    // A missing image component throws LookupError naming the object; a picture that is not
    // found leaves the image empty and is logged.
    void UpdateText() override;
};

}
