#pragma once

#include "content/UpdateText.h"
#include "core/Scene.h"
#include "platform/engine/Object.h"

#include <string_view>

namespace qm {

// The items of one kind as cards, in table order, with set cards and a tip card after every
// 15 cards. Rebuilt on entry, on a language change and after every purchase.
class U4_3 : public SceneOf<U4_3>, public UpdateTextTarget {
public:
    static constexpr std::string_view kTypeName = "U4_3";

    ObjectPtr item_obj;
    ObjectPtr item_tip;
    ObjectRef cont_layer;
    int current_char_no = 0;

    void declare() override;
    void startScene() override { commonScene(); }
    void backScene() override { commonScene(); }
    void Restore() override;
    void commonScene() override;
    void backButton() override;
    void UpdateText() override;
};

}
