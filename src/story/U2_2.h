#pragma once

#include "content/UpdateText.h"
#include "core/Scene.h"
#include "platform/engine/Object.h"

#include <array>
#include <string_view>

namespace qm {

// The volume list of the selected pair: one button per volume, 200 units apart, announced
// volumes disabled with their release month. The buttons are copies of "Body/ButtonTemplate"
// under "Body/List/Viewport/Content".
class U2_2 : public SceneOf<U2_2>, public UpdateTextTarget {
public:
    static constexpr std::string_view kTypeName = "U2_2";
    // Volumes per pair: kashi, tosyo, kami, shitate.
    static constexpr std::array<int, 4> kVolumes{6, 6, 5, 6};
    static constexpr float kButtonSpacing = 200;

    ObjectRef story_select_button;
    ObjectRef contentTransform;
    // The question whether to read on from the main story's autosave.
    ObjectPtr loadpopup;
    int current_char_no = 0;

    void declare() override { field("loadpopup", loadpopup); }
    void startScene() override { commonScene(); }
    void backScene() override { commonScene(); }
    void UpdateText() override { commonScene(); }
    void commonScene() override;
    void Restore() override;
    void backButton() override;

    void goU2_3(int no);
    // Volumes of a pair; 0 outside 1..4.
    static int volumes(int pair);

private:
    void findParts();
};

}
