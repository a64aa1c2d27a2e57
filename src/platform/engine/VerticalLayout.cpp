/*
 * Walks the children that are active and not destroyed from the top edge down, keeping a cursor at
 * the y where the next one's top belongs.
 */
#include "platform/engine/VerticalLayout.h"

#include "platform/engine/Object.h"

namespace qm {

namespace {

bool laidOut(Object const& child) { return child.activeSelf() && !child.destroyed(); }

float scaledHeight(Object const& child) { return child.size().y * child.rect().scale.y; }

}

float VerticalLayout::contentHeight() const
{
    float height = padding_top + padding_bottom;
    int count = 0;
    for (auto const& child : object().children()) {
        if (!laidOut(*child))
            continue;
        height += scaledHeight(*child);
        ++count;
    }
    if (count > 1)
        height += spacing * static_cast<float>(count - 1);
    return height;
}

void VerticalLayout::apply()
{
    Object& self = object();
    // Comes first because the cursor below starts from the object's height.
    if (fit_height)
        self.setSize({self.size().x, contentHeight()});
    Vec2 size = self.size();
    Vec2 pivot = self.rect().pivot;
    // Local positions count from the pivot: height 100, pivot y 0.5 and top padding 10 start the
    // cursor at 40, and a first child 20 high with pivot y 0.5 lands at y 30.
    float cursor = (1 - pivot.y) * size.y - padding_top;
    float left = -pivot.x * size.x + padding_left;
    float width = size.x - padding_left - padding_right;
    for (auto const& child : self.children()) {
        if (!laidOut(*child))
            continue;
        // Dividing by the scale makes the scaled width fill the space; a child with zero scale
        // keeps its size.
        if (stretch_width && child->rect().scale.x != 0)
            child->setSize({width / child->rect().scale.x, child->size().y});
        float h = scaledHeight(*child);
        Vec2 local = child->localPosition();
        local.y = cursor - (1 - child->rect().pivot.y) * h;
        if (stretch_width)
            local.x = left + child->rect().pivot.x * width;
        child->setLocalPosition(local);
        cursor -= h + spacing;
    }
}

}
