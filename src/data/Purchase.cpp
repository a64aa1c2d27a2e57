#include "data/Purchase.h"

#include "data/UtilPoint.h"
#include "platform/base/Log.h"

namespace qm::Util {

PurchaseResult buyItem(SaveData& save, Purchase const& what)
{
    if (what.price < 0 || !isPoint(save, what.price))
        return PurchaseResult::NotEnough;
    StringList* room = save.roomList(what.kind);
    StringGrid* grid = room ? nullptr : save.shopGrid(what.character);
    StringList* owned = room ? room
        : grid && what.kind >= 0 && static_cast<size_t>(what.kind) < grid->size() ? &(*grid)[static_cast<size_t>(what.kind)]
                                                                                   : nullptr;
    if (!owned) {
        log::error("The item " + what.id + " is not sold: kind " + std::to_string(what.kind) + " of character "
            + std::to_string(what.character) + " has no owned list");
        return PurchaseResult::Refused;
    }
    StringList const before = *owned;
    bool const recorded = (what.story.empty() || save.addShopItem(what.character, what.kind, what.id, true) >= 0)
        && save.addShopItem(what.character, what.kind, what.id, false) >= 0;
    if (!recorded || !delPoint(save, what.price)) {
        *owned = before;
        log::error("The purchase of " + what.id + " could not be recorded; nothing was spent");
        return PurchaseResult::Refused;
    }
    if (!what.story.empty())
        save.addSubStory(what.story);  // saves the record
    else
        save.saveAll();
    return PurchaseResult::Bought;
}

}
