#pragma once

#include "content/StrItem.h"
#include "core/BackKey.h"
#include "core/Scene.h"
#include "platform/engine/Object.h"
#include "platform/gfx/Geometry.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

class MainCharacter;
class U5_4_Item;

// The decoration editor: the character in its room without its visitor ("Room", a copy of
// Room/Stage), the menu of the three room kinds ("Menu") and their list ("Item", a U5_4_Item).
// A wallpaper or a large item goes in by one tap. A small pet or a table interior goes in
// through a placement: the list gives way to the slot markers of its group, a tap on a marker
// puts it there, a marker dragged onto another swaps the two slots, and the placement is
// confirmed or cancelled. The middle interior slot and the two outer ones exclude each other.
class U5_4 : public SceneOf<U5_4>, public BackAction {
public:
    static constexpr std::string_view kTypeName = "U5_4";
    static constexpr float kMenuX = 210;
    static constexpr float kMenuShownY = -151;
    static constexpr float kMenuAwayY = 1000;
    static constexpr float kListAwayX = 600;
    static constexpr double kSlideTime = 0.2;
    // start_pos.x when no press is recorded.
    static constexpr float kNoPress = -2000;
    // A press that moved this far (|dx| + |dy|) is no tap.
    static constexpr float kTapSlop = 10;

    std::string kabegami;
    ObjectPtr item_pupup;   // the info pop-up of an owned item
    ObjectPtr item_pupup2;  // the purchase pop-up
    ObjectPtr save_popup;   // the save check
    std::string select_item_id;
    int select_item_no = -1;
    std::string mae_pet;   // the slot list as last committed
    std::string mae_pet2;  // the slot list without the item being placed
    std::string mae_pet3;  // the interior arrangement before the middle slot's exclusion
    std::string mae_inte;  // the large item as last committed
    int drag_no = -1;
    Vec2 drag_sabun;
    Vec2 start_pos{kNoPress, 0};
    ObjectRef itemBgRoot;
    std::vector<ObjectRef> itemBgItemSTRoots;  // the slot images 0-5 of the stage
    ObjectRef itemSetRoot, itemSet2Root;       // pet placement: markers, confirm and cancel
    ObjectRef itemSet3Root, itemSet4Root;      // interior placement: the same
    ObjectRef KisekaeRoot, TomodatiRoot;
    ObjectRef backRoot;  // the back and save buttons
    ObjectRef menuTransform;
    ObjectRef itemTransform;
    int current_char_no = 1;

    void declare() override;

    void startScene() override;
    void backScene() override { commonScene(); }
    void commonScene() override;
    void Restore() override;
    void backButton() override;
    // The back key cancels a placement; otherwise it is the back button.
    void onBack() override;
    void goKisekae();
    void goTomodati();

    void selectItem(int kind);
    void closeSelectItem();
    std::string getHuku(int column) const;
    void setHuku(int column, std::string const& value);
    void setKabegami(std::string const& id);
    void saveKigae();
    // The large item (column 8) from a pet or interior row.
    void setItemL(StrItem const& row);
    // Start a placement of a small pet / a table interior.
    void setItemS(StrItem const& row);
    void setItemT(StrItem const& row);
    void setItemOk();
    void setItemNo();
    bool placing() const;
    // Column 9 with `slot` emptied (a placed item taken out of the room).
    void emptySlot(int slot);
    // Draws the large item and the slots from the record.
    void redrawItems();

    // The slot markers' pointer: a press, a tap, a drag, its drop and its cancellation.
    void itemDown(int slot, Vec2 pointer);
    void tapItem(int slot, Vec2 pointer);
    void tapItemT(int slot, Vec2 pointer);
    void dragSlot(Vec2 pointer);
    void dropSlot(Vec2 pointer);
    void cancelDrag();

    static U5_4& current();
    U5_4_Item& list() const;
    MainCharacter& host() const;

private:
    std::array<Vec2, 6> slot_home_{};
    bool homes_known_ = false;

    void showPlacement(bool pets);
    void endPlacement();
    Object& slotImage(int slot) const;
    Object* slotMarker(int slot) const;
    // The slot of the marker under `pointer` in the group of `first` (0 or 3); -1 for none.
    int zoneAt(int first, Vec2 pointer) const;
    // The pointer in the frame of the slot image's parent.
    Vec2 local(int slot, Vec2 pointer) const;
    bool countsAsTap(Vec2 pointer) const;
    void dropPet(int dragged, int target);
    void dropInterior(int dragged, int target);
    void slotsHome(int first);
    void forgetPress();
};

// A slot marker of a placement: presses, taps and drags on it go to the editor.
class U5_4_Slot : public BehaviourOf<U5_4_Slot> {
public:
    static constexpr std::string_view kTypeName = "U5_4_Slot";

    int no = 0;

    void declare() override;
    bool handlesPress() const override { return true; }
    bool handlesDrag() const override { return true; }
    void onPointerDown(PointerInfo const& info) override;
    void onTap(PointerInfo const& info) override;
    void onDrag(PointerInfo const& info) override;
    void onEndDrag(PointerInfo const& info) override;
    void onDragCancel(PointerInfo const& info) override;
};

}
