#pragma once

#include "platform/gfx/Geometry.h"

namespace qm {

// Where an object sits inside its parent's rectangle. Anchors are fractions of the parent's
// rectangle (0,0 bottom left, 1,1 top right); the pivot is a fraction of the object's own
// rectangle and is the point `position` places and `scale` scales around.
//
// On an axis whose two anchors are equal, `size` is the object's size on that axis. On a
// stretched axis the object spans the anchored part of the parent plus `size` (0 fills it
// exactly, -20 leaves 10 on each side at pivot 0.5).
struct RectTransform {
    Vec2 anchor_min{0.5f, 0.5f};
    Vec2 anchor_max{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position;          // pivot offset from the anchor point (the anchored position)
    Vec2 size{100, 100};
    Vec2 scale{1, 1};

    // The object's own size for a parent of `parent_size`.
    Vec2 resolvedSize(Vec2 parent_size) const;
    // Where the pivot lies in the parent's coordinates: origin at the parent's pivot, parent's
    // units before its scale.
    Vec2 pivotInParent(Vec2 parent_size, Vec2 parent_pivot) const;
    // The same as position-in-parent, expressed and set as the local position (pivot relative
    // to the parent's pivot), which is what moves and tweens use.
    Vec2 localPosition(Vec2 parent_size, Vec2 parent_pivot) const { return pivotInParent(parent_size, parent_pivot); }
    void setLocalPosition(Vec2 local, Vec2 parent_size, Vec2 parent_pivot);
};

// An object's placement in world space, passed down the tree when drawing and hit-testing.
struct WorldFrame {
    Vec2 pivot_world;   // where the pivot lies in the world
    Vec2 scale{1, 1};   // world units per local unit
    Vec2 size;          // the object's own size, before scale
    Vec2 pivot;         // the object's pivot fraction

    // The frame a top-level object is placed in: the canvas, local origin at its bottom left.
    static WorldFrame canvas();
    WorldFrame child(RectTransform const& rect) const;
    Rect rect() const;
    Vec2 toLocal(Vec2 world) const;  // relative to the pivot, before scale
};

}
