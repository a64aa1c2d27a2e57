#include "core/Flick.h"

#include "platform/engine/Engine.h"

#include <cmath>

namespace qm {

void Flick::declare()
{
    field("hasLimit", hasLimit);
    field("y_offset", y_offset);
}

void Flick::update(float)
{
    // Only the presses of this panel: a swipe over a pop-up or the header above it is theirs.
    PointerDispatcher const& pointer = engine()->pointer();
    auto const below = [this](Vec2 at) { return hasLimit && at.y < y_offset; };
    if (auto const at = pointer.pressedThisFrame(object())) {
        // A press below the limit (on the bottom menu) is no swipe, wherever it is released.
        pressed_ = !below(*at);
        if (pressed_)
            touchStartPos = {at->x, at->y, 0};
    }
    if (auto const at = pointer.releasedThisFrame(object())) {
        bool const seen = pressed_ && !below(*at);
        pressed_ = false;
        if (seen) {
            touchEndPos = {at->x, at->y, 0};
            Direction = directionOf(touchStartPos, touchEndPos);
        }
    }
}

std::string Flick::directionOf(Vector3 start, Vector3 end)
{
    float const dx = end.x - start.x;
    float const dy = end.y - start.y;
    // The longer axis decides: a move of (50, -40) is "right", (20, 5) is too short and gives an
    // empty word, and equal distances such as (0, 0) give "touch".
    if (std::abs(dy) < std::abs(dx)) {
        if (dx > kThreshold)
            return "right";
        if (dx < -kThreshold)
            return "left";
        return "";
    }
    if (std::abs(dy) == std::abs(dx))
        return "touch";
    if (dy > kThreshold)
        return "up";
    if (dy < -kThreshold)
        return "down";
    return "";
}

}
