#pragma once

#include <optional>

#include "platform/gfx/Geometry.h"

namespace qm {

class Object;

// Whether `object` is a scroll view's viewport, whose rectangle clips what lies below it.
bool clipsChildren(Object const& object);

// World-space clip while walking the tree: none, or a rectangle (possibly empty).
struct Clip {
    std::optional<Rect> rect;

    bool allows(Vec2 p) const { return !rect || rect->contains(p); }
    bool empty() const { return rect && (rect->w <= 0 || rect->h <= 0); }
    Clip intersect(Rect r) const;
};

Rect intersectRects(Rect a, Rect b);

}
