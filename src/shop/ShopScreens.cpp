/*
 * Ties the shop's classes to the names by which the registry creates them.
 */
#include "shop/ShopScreens.h"

#include "platform/engine/Behaviour.h"
#include "shop/U4_1.h"
#include "shop/U4_2.h"
#include "shop/U4_3.h"
#include "shop/U4_3_Item.h"
#include "shop/U4_3_PopUpBuy.h"
#include "shop/U4_3_PopUpItem.h"
#include "shop/U4_3_Tips.h"

#include <string>

namespace qm {

void registerShopScreens(BehaviourRegistry& registry)
{
    // The name comes from the class itself, so the two cannot drift apart. A new shop class needs
    // its own line here, including dialogs and cards, since each is registered separately and not
    // through its screen.
    registry.add<U4_1>(std::string(U4_1::kTypeName));
    registry.add<U4_2>(std::string(U4_2::kTypeName));
    registry.add<U4_3>(std::string(U4_3::kTypeName));
    registry.add<U4_3_Item>(std::string(U4_3_Item::kTypeName));
    registry.add<U4_3_PopUpItem>(std::string(U4_3_PopUpItem::kTypeName));
    registry.add<U4_3_PopUpBuy>(std::string(U4_3_PopUpBuy::kTypeName));
    registry.add<U4_3_Tip>(std::string(U4_3_Tip::kTypeName));
    registry.add<U4_3_PopUpTip>(std::string(U4_3_PopUpTip::kTypeName));
    registry.add<U4_3_PopUpTipOk>(std::string(U4_3_PopUpTipOk::kTypeName));
    registry.add<U4_3_TipThanks>(std::string(U4_3_TipThanks::kTypeName));
}

}
