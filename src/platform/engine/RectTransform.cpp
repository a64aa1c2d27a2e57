/*
 * Turns anchor-based placements into sizes, pivots and world rectangles. A frame is made by
 * calling child on the parent's frame, starting from canvas, so parents are resolved before their
 * children. Sizes stay unscaled in the frames, and scale comes in when a pivot or rectangle is put
 * into the world.
 */
#include "platform/engine/RectTransform.h"

namespace qm {

namespace {

Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

struct Anchored {
    Vec2 min;
    Vec2 max;
};

Anchored anchoredSpan(RectTransform const& r, Vec2 parent_size, Vec2 parent_pivot)
{
    Vec2 origin{-parent_pivot.x * parent_size.x, -parent_pivot.y * parent_size.y};
    return {origin + mul(r.anchor_min, parent_size), origin + mul(r.anchor_max, parent_size)};
}

}

Vec2 RectTransform::resolvedSize(Vec2 parent_size) const
{
    return mul(anchor_max - anchor_min, parent_size) + size;
}

Vec2 RectTransform::pivotInParent(Vec2 parent_size, Vec2 parent_pivot) const
{
    auto span = anchoredSpan(*this, parent_size, parent_pivot);
    return span.min + mul(span.max - span.min, pivot) + position;
}

void RectTransform::setLocalPosition(Vec2 local, Vec2 parent_size, Vec2 parent_pivot)
{
    auto span = anchoredSpan(*this, parent_size, parent_pivot);
    // Inverts pivotInParent: with the anchor point at 50, a local position of 80 stores 30.
    position = local - (span.min + mul(span.max - span.min, pivot));
}

WorldFrame WorldFrame::canvas()
{
    return {{0, 0}, {1, 1}, {kCanvasWidth, kCanvasHeight}, {0, 0}};
}

WorldFrame WorldFrame::child(RectTransform const& rect) const
{
    WorldFrame result;
    result.pivot_world = pivot_world + mul(scale, rect.pivotInParent(size, pivot));
    result.scale = mul(scale, rect.scale);
    result.size = rect.resolvedSize(size);
    result.pivot = rect.pivot;
    return result;
}

Rect WorldFrame::rect() const
{
    Vec2 world_size = mul(size, scale);
    Vec2 origin = pivot_world - mul(pivot, world_size);
    // A negative scale flips the rectangle; keep it with a positive size.
    Rect r{origin.x, origin.y, world_size.x, world_size.y};
    // With pivot_world.x 300, pivot 0.5, size 100 and scale -1, x starts at 350 and w at -100;
    // they become 250 and 100.
    if (r.w < 0) {
        r.x += r.w;
        r.w = -r.w;
    }
    if (r.h < 0) {
        r.y += r.h;
        r.h = -r.h;
    }
    return r;
}

Vec2 WorldFrame::toLocal(Vec2 world) const
{
    Vec2 d = world - pivot_world;
    // An axis scaled to 0 has no inverse, so its result is 0, the pivot itself.
    return {scale.x != 0 ? d.x / scale.x : 0, scale.y != 0 ? d.y / scale.y : 0};
}

}
