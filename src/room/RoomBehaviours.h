#pragma once

namespace qm {

class BehaviourRegistry;

// The display components of the room templates: MainCharacter and SubCharacter.
void registerRoomBehaviours(BehaviourRegistry& registry);

}
