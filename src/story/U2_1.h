#pragma once

#include "content/UpdateText.h"
#include "core/Scene.h"
#include "platform/engine/Object.h"

#include <array>
#include <string_view>

namespace qm {

// The main story's choice of pair: the four pair panels side by side, slid to the next or
// previous pair by the arrows or a flick, with the pair's description and the way on to its
// volumes. Its parts are found below the panel: "Body/Pairs/Pair1" to "Pair4", "Body/Info"
// (with "Text", the description), "Body/Left" and "Body/Right".
class U2_1 : public SceneOf<U2_1>, public UpdateTextTarget {
public:
    static constexpr std::string_view kTypeName = "U2_1";
    // The slide distance: one canvas width.
    static constexpr float kPanelWidth = 750;
    static constexpr double kSlideTime = 0.3;
    static constexpr double kJumpTime = 0.01;

    int pair = 1;
    bool flg = false;
    std::array<ObjectRef, 4> pairs;
    ObjectRef infoCgp;
    ObjectRef leftCgp;
    ObjectRef rightCgp;
    ObjectRef pairInfoText;

    void declare() override;
    void update(float) override;

    void startScene() override { commonScene(); }
    void backScene() override { commonScene(); }
    void Restore() override;
    void commonScene() override;
    void backButton() override;
    void UpdateText() override;

    void setTitle(int no);
    // muki +1: the next pair, -1: the previous one.
    void chagePair(int muki);
    // The pair `t` at once (entering the screen).
    void setPair(int t);
    void goU2_2();

private:
    // Taps and flicks wait while a slide runs or a dialog is over the screen.
    bool busy() const;
    void findParts();
    void slide(int next, float incoming_x, float outgoing_x, double time, bool persist);
    void fadeParts(float alpha);

    bool parts_found_ = false;
};

}
