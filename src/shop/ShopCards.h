#pragma once

#include "content/Str.h"
#include "data/SaveData.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// Clothing kinds (0..5, 15) live in a character's owned grid; room kinds (7, 8, 9, 14) in the
// shared lists.
bool isClothingKind(int kind);
bool isRoomKind(int kind);

// The shop picture of an item row of `kind` for character `chara` (resource path without
// extension); empty for a kind without pictures.
std::string shopPicturePath(int chara, int kind, StrItem const& row);

// The owned list a card of `kind` is checked against: the character's grid row for clothing,
// the shared list for room kinds, else empty.
StringList shopOwnedList(SaveData const& save, int chara, int kind);

// One entry of the item list, in the order shown.
struct ShopCard {
    enum class Kind { Set, Item, Tip };
    Kind kind = Kind::Item;
    StrItem const* row = nullptr;
    bool bought = false;
    // The read-the-story button of an ordinary card: hidden, shown inactive, shown active.
    enum class Story { Hidden, Inactive, Active };
    Story story = Story::Hidden;
};

struct ShopCardSource {
    std::vector<StrItem> const* rows = nullptr;  // the kind's table (null or empty: no items)
    std::string label;  // the kind's Japanese label the rows are filtered by
    StringList owned;
    std::function<bool(std::string_view story)> storyOwned;
    // Whether a row's picture is there; a row without one is left out with a log line.
    std::function<bool(StrItem const&)> hasPicture;
    bool roomKind = false;
};

// The cards of a kind: per offered row (its kind label, released) a set card while the set is
// for sale, then the ordinary card; a tip card after every 15th card, and one at the end when
// no tip card came.
std::vector<ShopCard> planShopCards(ShopCardSource const& source);

}
