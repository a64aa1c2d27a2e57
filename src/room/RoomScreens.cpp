#include "room/RoomScreens.h"

#include "platform/engine/Behaviour.h"
#include "room/U5_1.h"
#include "room/U5_2.h"
#include "room/U5_3.h"
#include "room/U5_3_Item.h"
#include "room/U5_3_Item_One.h"
#include "room/U5_3_PopUps.h"

#include <string>

namespace qm {

void registerRoomScreens(BehaviourRegistry& registry)
{
    registry.add<U5_1>(std::string(U5_1::kTypeName));
    registry.add<U5_2>(std::string(U5_2::kTypeName));
    registry.add<U5_2_Menu>(std::string(U5_2_Menu::kTypeName));
    registry.add<U5_3>(std::string(U5_3::kTypeName));
    registry.add<U5_3_Item>(std::string(U5_3_Item::kTypeName));
    registry.add<U5_3_Item_One>(std::string(U5_3_Item_One::kTypeName));
    registry.add<U5_3_PupUpItem2>(std::string(U5_3_PupUpItem2::kTypeName));
    registry.add<U5_3_PupUpItem>(std::string(U5_3_PupUpItem::kTypeName));
    registry.add<U5_3_PopUpCheck>(std::string(U5_3_PopUpCheck::kTypeName));
}

}
