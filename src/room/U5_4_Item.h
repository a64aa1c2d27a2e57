#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

#include <string_view>

namespace qm {

// The decoration editor's list of one room kind (wallpapers 7, interiors 8, pets 9): the owned
// items in the order bought, then those for sale in the order of the item table. Items that
// cost nothing become owned when the list is shown. The placed items are marked.
class U5_4_Item : public BehaviourOf<U5_4_Item> {
public:
    static constexpr std::string_view kTypeName = "U5_4_Item";
    static constexpr float kShownX = 255;

    int kbn = 0;
    ObjectRef cont_layer;
    ObjectRef itemScrollView;
    ObjectRef kindText;
    ObjectRef aboutBtnObj;
    ObjectPtr item;
    ObjectPtr item_non;
    ObjectPtr aboutSizeModalTemplate;

    void declare() override;

    void show(int kind);
    void close();
    void OnAboutSizeBtnClicked();
    void setItem();
    // Marks the interiors (or pets) that stand in the room, and commits the slots as the
    // editor's base for the next placement.
    void checkItem(bool interior);
    Object* tile(std::string_view id) const;
};

// The size-help modal: what the size classes of pets and interiors mean.
class U5_AboutSize : public BehaviourOf<U5_AboutSize> {
public:
    static constexpr std::string_view kTypeName = "U5_AboutSize";

    bool flg = false;

    void declare() override;
    void start() override;
    void close();
};

}
