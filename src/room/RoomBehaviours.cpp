/*
 * Adds the two character components to the registry, each under its own kTypeName.
 */
#include "room/RoomBehaviours.h"

#include "room/MainCharacter.h"

namespace qm {

void registerRoomBehaviours(BehaviourRegistry& registry)
{
    registry.add<MainCharacter>(std::string(MainCharacter::kTypeName));
    registry.add<SubCharacter>(std::string(SubCharacter::kTypeName));
}

}
