#pragma once

#include "content/UpdateText.h"
#include "core/Scene.h"
#include "platform/engine/Object.h"

#include <string_view>
#include <vector>

namespace qm {

// The shop's choice of character: eight buttons (index = character id - 1), each with the
// NEW mark of the character's newest item.
class U4_1 : public SceneOf<U4_1>, public UpdateTextTarget {
public:
    static constexpr std::string_view kTypeName = "U4_1";

    std::vector<ObjectRef> charaItems;

    void declare() override;
    void startScene() override;
    void backScene() override { commonScene(); }
    void Restore() override;
    void commonScene() override;
    void backButton() override;
    void UpdateText() override { commonScene(); }

    void goU4_2(int no);
};

}
