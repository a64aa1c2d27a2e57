#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "platform/gfx/Geometry.h"

namespace qm {

// Input as the backends deliver it to the engine. Positions are canvas units with the origin at
// the bottom left (y up); one pointer stream only (a touch is not also reported as a mouse).
struct PointerEvent {
    enum class Kind { Down, Move, Up, Cancel };
    Kind kind = Kind::Down;
    int64_t pointer_id = 0;
    Vec2 position;
};

// Text typed or committed by the IME, and composition text still being edited.
struct TextEvent {
    enum class Kind { Commit, Composition, Backspace, Submit };
    Kind kind = Kind::Commit;
    std::string text;
};

// The mouse wheel (or a touchpad's scroll) over `position`: notches turned, x to the right,
// y away from the user (scrolling up); fractions from precise devices.
struct WheelEvent {
    Vec2 position;
    Vec2 notches;
};

enum class Key { Enter, Space, Escape, Left, Right, Up, Down, Backspace, Tab, PageUp, PageDown, F5, F9, A, H };

struct KeyEvent {
    Key key = Key::Enter;
};

// One backend event, in the order the backend saw them.
using InputEvent = std::variant<PointerEvent, TextEvent, KeyEvent, WheelEvent>;

}
