/*
 * Builds a swipe as a list of pointer events centred on the canvas.
 */
#include "app/Flick.h"

namespace qm {

std::vector<PointerEvent> flickGesture(FlickDirection direction, int64_t pointer_id)
{
    Vec2 step;
    switch (direction) {
    case FlickDirection::Left: step = {-60, 0}; break;
    case FlickDirection::Right: step = {60, 0}; break;
    case FlickDirection::Up: step = {0, 60}; break;
    case FlickDirection::Down: step = {0, -60}; break;
    }
    // Starting two and a half steps back centres the path: Right runs from 150 units left of the
    // middle to 150 right of it.
    Vec2 at = Vec2{kCanvasWidth / 2, kCanvasHeight / 2} - step * 2.5f;
    std::vector<PointerEvent> events{{PointerEvent::Kind::Down, pointer_id, at}};
    for (int i = 0; i < 5; ++i) {
        at = at + step;
        events.push_back({PointerEvent::Kind::Move, pointer_id, at});
    }
    events.push_back({PointerEvent::Kind::Up, pointer_id, at});
    return events;
}

}
