#pragma once

#include "data/SaveData.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

#include <array>
#include <string>
#include <string_view>

namespace qm {

// The dress-up editor's list of one item kind: the nothing tile where the kind may be taken
// off, the owned items in the order bought, then the items for sale in the order of the item
// table. Items that cost nothing become owned when the list is shown.
class U5_3_Item : public BehaviourOf<U5_3_Item> {
public:
    static constexpr std::string_view kTypeName = "U5_3_Item";
    static constexpr float kShownX = 255;

    int kbn = 0;
    ObjectRef cont_layer;
    ObjectRef itemScrollView;
    ObjectRef kindText;
    ObjectPtr item;
    ObjectPtr item_non;
    std::array<std::string, 3> ace{"non", "non", "non"};

    void declare() override;

    void show(int kind);
    void close();
    void setItem();
    // Marks the accessories the record wears, and the nothing tile when it wears none.
    void setAcce();
    // Unmarks every tile.
    void unmarkAll();
    Object* tile(std::string_view id) const;
};

}
