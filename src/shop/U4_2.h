#pragma once

#include "content/UpdateText.h"
#include "core/Scene.h"
#include "platform/engine/Object.h"

#include <string_view>

namespace qm {

// One character's shop: the character in the current outfit, its description, and a button for
// each kind of garment, with NEW marks; the room items open a chooser of their kinds.
class U4_2 : public SceneOf<U4_2>, public UpdateTextTarget {
public:
    static constexpr std::string_view kTypeName = "U4_2";

    ObjectPtr room;
    ObjectRef setupNewMark, topsNewMark, bottomsNewMark, outerNewMark, shoesNewMark, accessNewMark, faceNewMark,
        roomNewMark;
    ObjectRef hostChara;
    ObjectRef descText;
    int current_char_no = 0;

    void declare() override;
    void startScene() override { commonScene(); }
    void backScene() override;
    void Restore() override;
    void commonScene() override;
    void backButton() override;
    void UpdateText() override { commonScene(); }

    void setText();
    void selectRomm();
    void goU4_3(int kbn);
};

}
