#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

#include <string_view>

namespace qm {

class NovelPlayer;

// The novel layer's reading view as the game sees it: the player's name tag and text, and a
// debug line with the label and row being read, shown only in debug builds.
class AdvController : public BehaviourOf<AdvController> {
public:
    static constexpr std::string_view kTypeName = "AdvController";

    ObjectRef name_tag;
    ObjectRef main_text;
    ObjectRef debug;
    // Set by the novel layer once the player is there.
    NovelPlayer* player = nullptr;

    void declare() override { field("debug", debug); }
    // Each time the reading view shows: the debug line exactly in debug builds.
    void onEnable() override;
    void update(float) override;
};

}
