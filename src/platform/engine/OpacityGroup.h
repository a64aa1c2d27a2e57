#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace qm {

// Alpha for an object and its whole subtree: groups multiply down the tree and the product is
// applied to each drawn item once. A group can also make its subtree ignore the pointer
// (`blocks_raycasts` false) or keep buttons in it from reacting (`interactable` false).
class OpacityGroup : public ComponentOf<OpacityGroup> {
public:
    static constexpr std::string_view kTypeName = "OpacityGroup";
    static constexpr uint32_t kKindBit = ComponentKinds::OpacityGroup;

    float alpha = 1;
    bool interactable = true;
    bool blocks_raycasts = true;

    void setAlpha(float value);
};

// Product of the opacity groups on `object` and its ancestors.
float effectiveAlpha(Object const& object);
// False when an opacity group on the object or an ancestor says not interactable.
bool groupsAllowInteraction(Object const& object);
// Why the object is not fully shown yet: a group on it or an ancestor below full opacity, as in a
// fade that has not ended (a pop-up takes taps once it has faded in); empty when it is.
std::string whyNotFullyShown(Object const& object);

}
