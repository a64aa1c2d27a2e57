#pragma once

#include "content/LocalizeString.h"
#include "content/StrItem.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

#include <string_view>

namespace qm {

// One card of the item list: picture, name, description, the buy button with the price (or
// "Purchased"), the NEW mark and, for an item sold with a side story, the read-the-story button.
// A set card (kbn 1) sells the item together with its side story at the story's set price.
class U4_3_Item : public BehaviourOf<U4_3_Item> {
public:
    static constexpr std::string_view kTypeName = "U4_3_Item";
    static inline const LocalizeString purchasedStr{"購入済み", "Purchased"};
    static constexpr std::string_view disabledButtonSprite = "UI/Common/button_disabled";

    StrItem str_item;
    int kbn = 0;
    int kbn2 = 1;
    bool set = false;
    bool purchased = false;

    ObjectRef titleText;
    ObjectRef descText;
    ObjectRef buyButton;
    ObjectRef buyButtonText;
    ObjectRef thumbImage;
    ObjectRef storyObj;
    ObjectRef newMark;
    ObjectRef setMark;
    ObjectPtr popup_obj;

    void declare() override;

    // A clothing card (`setItem`) or a room card of kind `_kbn2` (`setItem2`); false when its
    // picture is not there.
    bool setItem(StrItem const& _item, int _kbn, bool _set) { return setItem2(_item, _kbn, 1, _set); }
    bool setItem2(StrItem const& _item, int _kbn1, int _kbn2, bool _set);
    void setBuy();
    void SetSubStory(bool active);
    void selectItem();
    void ReadStory();
};

}
