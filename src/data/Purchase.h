#pragma once

#include "data/SaveData.h"

#include <string>

namespace qm::Util {

// One purchase for points: item `id` of `kind` for `character` (any for the shared room kinds),
// as a set with the side story `story` when that is not empty.
struct Purchase {
    int character = 0;
    int kind = 0;
    std::string id;
    std::string story;
    int price = 0;
};

enum class PurchaseResult { Bought, NotEnough, Refused };

// Spends the price, records the item (a set: the set marker, the item and the side story) and
// writes the record, as one step: with the balance short nothing changes (NotEnough); when the
// item cannot be recorded nothing changes either (Refused, with an error line).
PurchaseResult buyItem(SaveData& save, Purchase const& what);

}
