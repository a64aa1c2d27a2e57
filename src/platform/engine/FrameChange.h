#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/DrawList.h"

namespace qm {

// Whether a frame's draw list shows anything the last one shown did not: another clear colour,
// an item added, gone, moved, cut, tinted or faded, or a picture written since (its version).
// A backend draws and presents only the frames that changed, so a still screen costs nothing.
class FrameChange {
public:
    // Compares with the list last given to `changed` that was a change, and remembers this one
    // when it is.
    bool changed(DrawList const& list);

private:
    struct Shown {
        DrawItem item;
        uint32_t version = 0;
    };
    bool first_ = true;
    Color clear_;
    std::vector<Shown> shown_;
};

}
