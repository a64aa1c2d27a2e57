#pragma once

#include "platform/engine/Behaviour.h"

#include <optional>
#include <string>
#include <string_view>

namespace qm {

// A category button of the shop (a kind of item, or the room items) with a NEW mark: the child
// "NewMark" and its label "NewMark/Date".
class ItemCategoryButton : public BehaviourOf<ItemCategoryButton> {
public:
    static constexpr std::string_view kTypeName = "ItemCategoryButton";

    // `content`: the release date text ("3/7"); none or empty hides the mark.
    void SetNewMark(std::optional<std::string> const& content);
};

}
