#pragma once

#include <vector>

#include "app/Script.h"
#include "platform/engine/Input.h"

namespace qm {

// A quick swipe across the middle of the canvas: press, five moves of 60 units, release. Each
// event belongs in a frame of its own.
std::vector<PointerEvent> flickGesture(FlickDirection direction, int64_t pointer_id);

}
