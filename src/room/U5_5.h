#pragma once

#include "core/Scene.h"
#include "platform/engine/Object.h"

#include <string>
#include <string_view>

namespace qm {

class U5_5_Item;

// The friend invitation: the character in its room with its visitor ("Room", a copy of
// Room/Stage) and the list of who may visit ("Item", a U5_5_Item), always open. A tap on a tile
// invites or dismisses at once (column 14 of the record); the owner steps aside for a visitor.
class U5_5 : public SceneOf<U5_5> {
public:
    static constexpr std::string_view kTypeName = "U5_5";
    static constexpr float kListShownX = 255;

    std::string kabegami;
    ObjectPtr item_pupup;   // the info pop-up of a friend
    ObjectPtr item_pupup2;  // the purchase pop-up
    ObjectPtr save_popup;   // the save check
    ObjectRef itemBgRoot;
    ObjectRef itemTransform;
    int current_char_no = 1;

    void declare() override;

    void startScene() override;
    void backScene() override { commonScene(); }
    void commonScene() override;
    void Restore() override;
    void backButton() override;
    void goKisekae();
    void goMoyou();

    std::string getHuku(int column) const;
    void setHuku(int column, std::string const& value);
    void setKabegami(std::string const& id);
    void saveKigae();
    // Draws the visitor of the record beside the owner (or nobody, the owner in the middle).
    void showVisitor();

    static U5_5& current();
    U5_5_Item& list() const;
};

// The friend invitation's list: nobody, the other seven main characters, the friends owned in
// the order bought, then the friends for sale. The visitor's tile is marked.
class U5_5_Item : public BehaviourOf<U5_5_Item> {
public:
    static constexpr std::string_view kTypeName = "U5_5_Item";

    ObjectRef cont_layer;
    ObjectRef itemScrollView;
    ObjectPtr item;
    ObjectPtr item_non;

    void declare() override;

    void show();
    void setItem();
    void setSelect();
    Object* tile(std::string_view id) const;
};

}
