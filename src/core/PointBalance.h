#pragma once

#include "data/SaveData.h"
#include "platform/engine/Behaviour.h"

#include <string>
#include <string_view>

namespace qm {

// The point balance, both kinds together, as the player reads it where points are spent.
std::string balanceText(SaveData const& save);

// A label (Common/PointBalance) that shows the balance as it is at every frame.
class PointBalance : public BehaviourOf<PointBalance> {
public:
    static constexpr std::string_view kTypeName = "PointBalance";
    void update(float) override;
};

}
