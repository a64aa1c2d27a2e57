#pragma once

#include "content/StrItem.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

#include <optional>
#include <string_view>

namespace qm {

// One tile of an editor's list, named after its item id ("non" for the nothing tile): the
// item's picture ("Item"), its name ("Text"), the check mark ("Image") on the worn item, the
// info button ("Info") on owned tiles, the not-owned badge ("UnBuy", with the price in
// "UnBuy/Text") on the others, and "Set" (never shown by the clothes list).
class U5_3_Item_One : public BehaviourOf<U5_3_Item_One> {
public:
    static constexpr std::string_view kTypeName = "U5_3_Item_One";

    bool owned = false;
    int kbn = 0;
    std::optional<StrItem> w_item;
    bool setAvailable = false;

    void declare() override;

    // A clothes tile of the kind being edited.
    void init(bool isOwned, bool set);
    void initNon();
    // The purchase pop-up bought the item (`asSet`: together with its side story).
    void setBuy(bool asSet);
    void selectItem();
    void showInfo();
    void mark(bool on);
    bool marked() const;
    bool hasPicture() const;

private:
    void updateBadges();
    void selectOwned();
    void selectNon();
};

}
