#pragma once

#include "platform/engine/Object.h"

namespace qm {

// The message window's icon buttons say their names on a long press: a button held for
// `kHold` shows the name (its hidden "Text" label, in the current language) in the bar's "Tip"
// above it, and letting go then does not press it.
class NovelButtonNames {
public:
    static constexpr double kHold = 0.5;  // seconds

    explicit NovelButtonNames(Object& bar);

    // One frame: follows the press on the bar's icon buttons.
    void update(double dt);
    // Whether the tap being handled ends a long press (the tip is hidden then); its action is not
    // taken.
    bool takeRelease();

private:
    void hide();

    ObjectRef bar_;
    ObjectRef tip_;
    ObjectRef held_;
    double held_for_ = 0;
    bool shown_ = false;
};

}
