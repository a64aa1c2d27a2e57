#pragma once

#include "content/UpdateText.h"
#include "core/Scene.h"

#include <string_view>

namespace qm {

// The room's choice of character: eight buttons "Charas/Chara1".."Chara8", each with the
// character in its current outfit ("Figure/Chara") and its name ("Name"), leading to that
// character's room.
class U5_1 : public SceneOf<U5_1>, public UpdateTextTarget {
public:
    static constexpr std::string_view kTypeName = "U5_1";

    void declare() override;

    void startScene() override;
    void backScene() override { commonScene(); }
    void Restore() override;
    void commonScene() override;
    void backButton() override;
    void UpdateText() override { commonScene(); }

    void goU5_2(int chara);
};

}
