#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/gfx/Geometry.h"

#include <string_view>

namespace qm {

// Keeps its object hopping in place while it is shown: `height` canvas units up and down again
// every `seconds` (the loading animations).
//     "behaviour": {"type": "Bounce", "height": 24, "seconds": 0.8}
class Bounce : public BehaviourOf<Bounce> {
public:
    static constexpr std::string_view kTypeName = "Bounce";

    float height = 24;
    float seconds = 0.8f;

    void declare() override;
    void onEnable() override;
    void onDisable() override;
    void update(float delta) override;

private:
    Vec2 rest_;
    float time_ = 0;
    bool resting_ = true;
};

}
