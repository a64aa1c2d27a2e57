#pragma once

namespace qm {

class BehaviourRegistry;

// The room screens: the character choice, the room, the dress-up editor, its tiles and the
// editors' pop-ups.
void registerRoomScreens(BehaviourRegistry& registry);

}
