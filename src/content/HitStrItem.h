#pragma once

#include "content/StrItem.h"

#include <cstdint>
#include <string>

namespace qm {

// What a search for an item or a side story found.
struct HitStrItem {
    StrItem item;
    std::string kbn_nam;
    std::string pass;  // resource path of the item's shop picture
    int32_t owner_id = 0;  // character id; -1 for items that belong to no character
};

}
