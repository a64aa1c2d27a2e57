#pragma once

#include "platform/engine/Behaviour.h"

#include <string>
#include <string_view>

namespace qm {

// Turns one press and release of the pointer (finger or mouse) into a direction word: "left",
// "right", "up", "down", or "touch" for a release as far across as up or down (a tap without
// movement). Positions are canvas units, origin bottom left. Readers empty the word after acting
// on it, so that one swipe acts once. With `hasLimit`, a press that starts or ends below
// `y_offset` gives no word.
class Flick : public BehaviourOf<Flick> {
public:
    static constexpr std::string_view kTypeName = "Flick";
    // Moves of this much or less along the longer axis give no word.
    static constexpr float kThreshold = 30;

    struct Vector3 {
        float x = 0;
        float y = 0;
        float z = 0;
    };

    Vector3 touchStartPos;
    Vector3 touchEndPos;
    std::string Direction;
    bool hasLimit = false;
    float y_offset = 100;

    void declare() override;
    void update(float) override;

    std::string const& getDirection() const { return Direction; }
    void setDirection(std::string dir) { Direction = std::move(dir); }
    Vector3 getStartPos() const { return touchStartPos; }

    // The word for a move from start to end.
    static std::string directionOf(Vector3 start, Vector3 end);

private:
    bool pressed_ = false;  // the press being held began above the limit
};

}
