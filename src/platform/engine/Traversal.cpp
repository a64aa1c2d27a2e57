/*
 * Finds the objects that clip their children and narrows the clip rectangle a tree walk carries.
 */
#include "platform/engine/Traversal.h"

#include <algorithm>

#include "platform/engine/Object.h"
#include "platform/engine/ScrollView.h"

namespace qm {

bool clipsChildren(Object const& object)
{
    if (auto* own = object.get<ScrollView>(); own && own->viewport_path.empty())
        return true;
    if (Object const* parent = object.parent())
        if (auto* view = parent->get<ScrollView>(); view && view->viewport() == &object)
            return true;
    return false;
}

Rect intersectRects(Rect a, Rect b)
{
    float x0 = std::max(a.x, b.x);
    float y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w);
    float y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that do not meet give size 0, not a negative one: x spans 0..2 and 5..8 give
    // max(0, 2 - 5) = 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Clip Clip::intersect(Rect r) const
{
    return Clip{rect ? intersectRects(*rect, r) : r};
}

}
