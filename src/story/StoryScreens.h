#pragma once

namespace qm {

class BehaviourRegistry;

// Registers the story launch, the novel layer's own parts and the main-story screens under their
// names, after the core's defaults, so that they take the story panels' places.
void registerStoryScreens(BehaviourRegistry& registry);

}
