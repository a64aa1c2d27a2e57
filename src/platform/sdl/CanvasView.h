#pragma once

#include "platform/gfx/Geometry.h"

namespace qm {

// Where the 750 x 1334 canvas lands on an output of some pixel size: scaled to fit, centred,
// letterboxed. Render targets use a stretched view that fills the target exactly.
struct CanvasView {
    float scale_x = 1;
    float scale_y = 1;
    float offset_x = 0;
    float offset_y = 0;

    static CanvasView fit(int output_width, int output_height);
    static CanvasView stretch(int output_width, int output_height);

    // Canvas rect (top-left origin, y down) to output pixels.
    Rect toOutput(Rect canvas) const;
    // The canvas area on the output.
    Rect canvasArea() const { return toOutput({0, 0, kCanvasWidth, kCanvasHeight}); }
    // Output pixels to canvas units with the origin at the bottom left and y up, as pointer
    // positions are given to the engine.
    Vec2 toWorld(Vec2 output) const;
    // Canvas units, bottom-left origin, to output pixels (the IME candidate box goes there).
    Vec2 worldToOutput(Vec2 world) const;
};

}
