#pragma once

#include "platform/engine/Behaviour.h"

#include <functional>
#include <string_view>

namespace qm {

// Sits beside the novel player's title view and presses its start button once `timeLimit`
// seconds have passed since the object was enabled, and again on every later frame while it
// stays enabled, so that the player is always past its title and ready to play labels.
class AutoStartGame : public BehaviourOf<AutoStartGame> {
public:
    static constexpr std::string_view kTypeName = "AutoStartGame";

    // The title view's start button; given by whoever creates the novel player.
    std::function<void()> title;
    float timeLimit = 0;

    void declare() override;
    void onEnable() override;
    void update(float delta) override;

private:
    float time = 0;
};

}
