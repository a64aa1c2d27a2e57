#pragma once

#include <vector>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Texture.h"

namespace qm {

// What the engine asks a backend to draw for one frame, back to front, in canvas units with
// the origin at the top left. Opacity groups are already multiplied into `color.a`.
struct DrawItem {
    TexturePtr texture;      // null: a solid rectangle in `color`
    Rect dst;                // where on the canvas
    Rect src;                // part of the texture in pixels; w == 0 means all of it
    Color color;             // tint and alpha
    Rect clip;               // w == 0 means no clip; otherwise canvas rect (scroll views)
};

struct DrawList {
    Color clear{0, 0, 0, 1};
    std::vector<DrawItem> items;
};

}
