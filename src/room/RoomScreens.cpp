#include "room/RoomScreens.h"

#include "platform/engine/Behaviour.h"
#include "room/U5_1.h"
#include "room/U5_2.h"

#include <string>

namespace qm {

void registerRoomScreens(BehaviourRegistry& registry)
{
    registry.add<U5_1>(std::string(U5_1::kTypeName));
    registry.add<U5_2>(std::string(U5_2::kTypeName));
    registry.add<U5_2_Menu>(std::string(U5_2_Menu::kTypeName));
}

}
