#pragma once

#include "content/LocalizeString.h"
#include "content/StrItem.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

#include <optional>
#include <string_view>

namespace qm {

// One tile of an editor's list, named after its item id ("non" for the nothing tile): the
// item's picture ("Item"), its name ("Text"), the check mark ("Image") on the worn item, the
// info button ("Info") on owned tiles, the not-owned badge ("UnBuy", with the price in
// "UnBuy/Text") on the others, and "Set" (never shown by the lists). The tile serves the three
// editors: its kind says whose list it is in.
class U5_3_Item_One : public BehaviourOf<U5_3_Item_One> {
public:
    static constexpr std::string_view kTypeName = "U5_3_Item_One";
    // A friend not owned has not visited yet.
    static inline const LocalizeString visitingStr{"未訪問", "No visit"};

    bool owned = false;
    int kbn = 0;
    int mode = 0;  // a visitor's tile: 1 a main character, 2 a friend
    std::optional<StrItem> w_item;
    bool setAvailable = false;

    void declare() override;

    // A clothes tile of the kind being edited.
    void init(bool isOwned, bool set);
    void initNon();
    // A tile of the decoration editor (wallpapers, interiors, pets).
    void init2(StrItem const& row, bool isOwned, bool set);
    // A visitor's tile of the friend invitation: a main character (mode 1, no row) or a
    // friend (mode 2).
    void init5(StrItem const* row, int tileMode, bool isOwned, bool set);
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
    bool roomKind() const;
    void selectRoomItem();
    void selectFriend();
};

}
