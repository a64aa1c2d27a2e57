#pragma once

#include "content/UpdateText.h"
#include "core/Scene.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

#include <string_view>

namespace qm {

// The side stories' choice of pair: one button per pair ("Body/Pairs/Pair1" to "Pair4").
class U3_1 : public SceneOf<U3_1>, public UpdateTextTarget {
public:
    static constexpr std::string_view kTypeName = "U3_1";

    void declare() override;

    void startScene() override { commonScene(); }
    void backScene() override { commonScene(); }
    void UpdateText() override { commonScene(); }
    void Restore() override;
    void commonScene() override;
    void backButton() override;

    void goU3_2(int no);
};

// A pair button of the side stories' choice: the pair's nickname and name, and in Japanese its
// English name under a line.
class U3_1Item : public BehaviourOf<U3_1Item>, public UpdateTextTarget {
public:
    static constexpr std::string_view kTypeName = "U3_1Item";

    int no = 1;
    ObjectRef engPairNameObj;
    ObjectRef lineObj;

    void declare() override;
    void onEnable() override { UpdateText(); }
    void UpdateText() override;
};

}
