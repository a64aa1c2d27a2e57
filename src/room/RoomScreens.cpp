/*
 * Fills the behaviour registry with the classes of the room screens, their tiles, menus and
 * pop-ups. Each entry pairs a class, as the template argument, with the name held in that class's
 * own kTypeName. The function keeps no state of its own and only writes to the registry passed in.
 */
#include "room/RoomScreens.h"

#include "platform/engine/Behaviour.h"
#include "room/U5_1.h"
#include "room/U5_2.h"
#include "room/U5_3.h"
#include "room/U5_3_Item.h"
#include "room/U5_3_Item_One.h"
#include "room/U5_3_PopUps.h"
#include "room/U5_2_2.h"
#include "room/U5_OkiniDialogs.h"
#include "room/U5_Okini_Popup.h"
#include "room/U5_4.h"
#include "room/U5_4_Item.h"
#include "room/U5_5.h"

#include <string>

namespace qm {

void registerRoomScreens(BehaviourRegistry& registry)
{
    // The name is taken from the class itself, so renaming kTypeName changes the registered name
    // with it and the two cannot drift apart. kTypeName is a string_view, and the explicit
    // std::string makes an owned copy for the call. A new room behaviour needs its own line here
    // and its header above.
    registry.add<U5_1>(std::string(U5_1::kTypeName));
    registry.add<U5_2>(std::string(U5_2::kTypeName));
    registry.add<U5_2_Menu>(std::string(U5_2_Menu::kTypeName));
    registry.add<U5_Okini_Popup>(std::string(U5_Okini_Popup::kTypeName));
    registry.add<U5_2_2>(std::string(U5_2_2::kTypeName));
    registry.add<U5_OkiniOne>(std::string(U5_OkiniOne::kTypeName));
    registry.add<U5_OkiniLoadPopUp>(std::string(U5_OkiniLoadPopUp::kTypeName));
    registry.add<U5_SaveKakunin>(std::string(U5_SaveKakunin::kTypeName));
    registry.add<U5_OkiniBuy>(std::string(U5_OkiniBuy::kTypeName));
    registry.add<U5_OkiniBuyKakunin>(std::string(U5_OkiniBuyKakunin::kTypeName));
    registry.add<U5_3>(std::string(U5_3::kTypeName));
    registry.add<U5_3_Item>(std::string(U5_3_Item::kTypeName));
    registry.add<U5_3_Item_One>(std::string(U5_3_Item_One::kTypeName));
    registry.add<U5_3_PupUpItem2>(std::string(U5_3_PupUpItem2::kTypeName));
    registry.add<U5_3_PupUpItem>(std::string(U5_3_PupUpItem::kTypeName));
    registry.add<U5_3_PopUpCheck>(std::string(U5_3_PopUpCheck::kTypeName));
    registry.add<U5_4>(std::string(U5_4::kTypeName));
    registry.add<U5_4_Item>(std::string(U5_4_Item::kTypeName));
    registry.add<U5_4_Slot>(std::string(U5_4_Slot::kTypeName));
    registry.add<U5_AboutSize>(std::string(U5_AboutSize::kTypeName));
    registry.add<U5_5>(std::string(U5_5::kTypeName));
    registry.add<U5_5_Item>(std::string(U5_5_Item::kTypeName));
}

}
