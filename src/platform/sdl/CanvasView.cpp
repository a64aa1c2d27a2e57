/*
 * Maps between canvas units and output pixels with a scale and an offset per axis; toWorld and
 * worldToOutput undo each other and flip y.
 */
#include "platform/sdl/CanvasView.h"

#include <algorithm>

namespace qm {

CanvasView CanvasView::fit(int output_width, int output_height)
{
    // An output of 1500 x 3000 gives min(2, 2.25) = 2 and leaves bars of (3000 - 2668) / 2 = 166
    // pixels above and below.
    float const scale = std::min(output_width / kCanvasWidth, output_height / kCanvasHeight);
    return {scale, scale, (output_width - kCanvasWidth * scale) / 2,
            (output_height - kCanvasHeight * scale) / 2};
}

CanvasView CanvasView::stretch(int output_width, int output_height)
{
    return {output_width / kCanvasWidth, output_height / kCanvasHeight, 0, 0};
}

Rect CanvasView::toOutput(Rect canvas) const
{
    return {offset_x + canvas.x * scale_x, offset_y + canvas.y * scale_y, canvas.w * scale_x,
            canvas.h * scale_y};
}

Vec2 CanvasView::toWorld(Vec2 output) const
{
    return {(output.x - offset_x) / scale_x, kCanvasHeight - (output.y - offset_y) / scale_y};
}

Vec2 CanvasView::worldToOutput(Vec2 world) const
{
    return {offset_x + world.x * scale_x, offset_y + (kCanvasHeight - world.y) * scale_y};
}

}
