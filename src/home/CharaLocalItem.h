#pragma once

#include "content/UpdateText.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

#include <string>
#include <string_view>
#include <vector>

namespace qm {

// An entry of a character list (the shop's characters): objects shown only in English or only
// in Japanese, and a NEW mark with the release date of the character's newest item.
class CharaLocalItem : public BehaviourOf<CharaLocalItem>, public UpdateTextTarget {
public:
    static constexpr std::string_view kTypeName = "CharaLocalItem";

    std::vector<ObjectRef> enObjs;
    std::vector<ObjectRef> jpObjs;
    ObjectRef NewMark;
    ObjectRef newMarkText;

    void declare() override;
    void onEnable() override { UpdateText(); }

    void UpdateText() override;
    // Shows or hides the mark; `content` is its whole text ("3/7 NEW!").
    void SetNewMark(bool visible, std::string const& content);
};

}
