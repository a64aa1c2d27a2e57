#pragma once

#include "data/SaveData.h"

#include <string>
#include <string_view>

namespace qm {

// One purchase for points: an item of `kind` for `owner` (a character, or any for room kinds),
// as a set when `story` names the side story sold with it; without an id, the side story
// `story` alone.
struct Purchase {
    int owner = 0;
    int kind = 0;
    std::string id;     // empty: the side story alone
    std::string story;  // empty: the item alone
    std::string price;  // decimal text of the content tables
};

enum class PurchaseResult { Bought, NotEnough, Refused };

// Spends the price (point_buy first, then point_free), records the item (for a set "sss_" + id,
// the id and the side story; for a story alone the story) and writes the record, as one step: when any part cannot be
// recorded (a full owned list, an id the record cannot hold, a story id without its place in the
// record, a price that is no number) nothing
// changes and the answer is Refused, with an error line. The store flushes what the frame
// changed once, at its end.
PurchaseResult purchase(SaveData& save, Purchase const& what);

}
