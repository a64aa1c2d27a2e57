#pragma once

#include "core/Scene.h"
#include "platform/engine/Object.h"

#include <string>
#include <string_view>

namespace qm {

// The dress-up editor: the character in its room ("Room", a copy of Room/Stage, without its
// visitor), the menu of item kinds ("Menu") and the item list ("Item", a U5_3_Item). A tap on a
// tile changes the outfit record at once; the editor leads back to the room.
class U5_3 : public SceneOf<U5_3> {
public:
    static constexpr std::string_view kTypeName = "U5_3";
    static constexpr float kMenuShownY = -151;
    static constexpr float kMenuAwayY = 1100;
    static constexpr float kMenuX = 210;
    static constexpr float kListAwayX = 600;
    static constexpr double kSlideTime = 0.2;

    ObjectRef itemBgRoot;
    ObjectRef menuTransform;
    ObjectRef itemTransform;
    ObjectRef bgListContentTransform;
    ObjectPtr item_pupup;   // the info pop-up of an owned item
    ObjectPtr item_pupup2;  // the purchase pop-up
    ObjectPtr save_popup;   // the save check
    int current_char_no = 1;

    void declare() override;

    void startScene() override;
    void backScene() override { commonScene(); }
    void commonScene() override;
    void Restore() override;
    void backButton() override;
    void goMoyougae();
    void goTomodachi();

    void selectItem(int kind);
    void closeSelectItem();
    // Writes `value` into the outfit record: kinds up to 103 their own column, 104 and above the
    // accessory list (a worn accessory comes off, a new one goes first).
    void setItem(int kind, std::string const& value);
    std::string getHuku(int column) const;
    void saveKigae();

    // The character display and the editor of the screen shown, for tiles and pop-ups.
    static U5_3& current();
    class MainCharacter& host() const;
};

}
