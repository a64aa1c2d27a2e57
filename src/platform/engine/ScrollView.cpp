/*
 * Scrolls a content object by moving its anchored position. The scroll offset is not stored but
 * measured from the content and viewport edges, so it follows changes in layout. Drags, wheel,
 * inertia and normalized positions all go through setOffset, which clamps the target and fires the
 * change handler. Drags add up in frame_drag_, update turns them into a velocity, and after
 * release update spends that velocity. The paged variant replaces inertia with a timed slide to a
 * page.
 */
#include "platform/engine/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace qm {

namespace {

struct Edges {
    float left, right, bottom, top;
};

Edges viewportEdges(Object const& viewport)
{
    Vec2 size = viewport.size();
    Vec2 pivot = viewport.rect().pivot;
    return {-pivot.x * size.x, (1 - pivot.x) * size.x, -pivot.y * size.y, (1 - pivot.y) * size.y};
}

// The content's rectangle in the viewport's local coordinates (content is its child).
Edges contentEdges(Object const& content, Object const& viewport)
{
    Vec2 vsize = viewport.size();
    auto const& r = content.rect();
    Vec2 p = r.pivotInParent(vsize, viewport.rect().pivot);
    Vec2 size = r.resolvedSize(vsize);
    // The content's own scale counts, as it changes how much there is to scroll; the viewport's
    // scale does not, since both sets of edges are in its units.
    size = {size.x * r.scale.x, size.y * r.scale.y};
    return {p.x - r.pivot.x * size.x, p.x + (1 - r.pivot.x) * size.x, p.y - r.pivot.y * size.y, p.y + (1 - r.pivot.y) * size.y};
}

}

Object* ScrollView::content() const
{
    return object().find(content_path);
}

Object* ScrollView::viewport() const
{
    return viewport_path.empty() ? &object() : object().find(viewport_path);
}

Vec2 ScrollView::scrollRange() const
{
    Object* c = content();
    Object* v = viewport();
    if (!c || !v)
        return {};
    Edges ce = contentEdges(*c, *v);
    Edges ve = viewportEdges(*v);
    // Content 1000 high in a viewport of 600 gives 400; smaller content gives 0.
    return {std::max(0.0f, (ce.right - ce.left) - (ve.right - ve.left)), std::max(0.0f, (ce.top - ce.bottom) - (ve.top - ve.bottom))};
}

Vec2 ScrollView::offset() const
{
    Object* c = content();
    Object* v = viewport();
    if (!c || !v)
        return {};
    Edges ce = contentEdges(*c, *v);
    Edges ve = viewportEdges(*v);
    return {ve.left - ce.left, ce.top - ve.top};
}

void ScrollView::setOffset(Vec2 target)
{
    Object* c = content();
    if (!c || !viewport())
        return;
    Vec2 range = scrollRange();
    target = {std::clamp(target.x, 0.0f, range.x), std::clamp(target.y, 0.0f, range.y)};
    Vec2 current = offset();
    // A disabled axis keeps its present offset, even one outside the range.
    if (!horizontal)
        target.x = current.x;
    if (!vertical)
        target.y = current.y;
    // Without a change the handler stays silent, so setting the same offset repeatedly is harmless
    // to listeners.
    if (target == current)
        return;
    auto& r = c->rect();
    // The signs differ because a larger x offset moves the content left and a larger y offset
    // moves it up: x from 30 to 50 lowers position.x by 20.
    r.position.x += current.x - target.x;
    r.position.y += target.y - current.y;
    fireBinding(on_value_changed, object());
}

namespace {

// Notches along the axis a sideways list scrolls on: its own wheel, else the vertical one
// (turned down: onwards).
float sidewaysNotches(Vec2 notches) { return notches.x != 0 ? notches.x : -notches.y; }

}

bool ScrollView::onWheel(Vec2 notches)
{
    if (dragging_)
        return false;
    // Turning down gives a negative y notch, which must raise the offset: -1 becomes +100.
    Vec2 move{notches.x, -notches.y};
    if (!vertical)
        move.x = sidewaysNotches(notches);
    Vec2 const before = offset();
    setOffset(before + move * kWheelStep);
    // The clamp left nothing to move, so the wheel is reported as unused.
    if (offset() == before)
        return false;
    stopMovement();
    return true;
}

float ScrollView::verticalNormalizedPosition() const
{
    Vec2 range = scrollRange();
    // An offset of 100 in a range of 400 gives 0.75. Without a range the answer is the top.
    return range.y > 0 ? 1 - std::clamp(offset().y / range.y, 0.0f, 1.0f) : 1;
}

void ScrollView::setVerticalNormalizedPosition(float value)
{
    bool was_vertical = vertical;
    // setOffset ignores a disabled axis, so the flag is raised for the call to let code position
    // it anyway.
    vertical = true;
    setOffset({offset().x, (1 - std::clamp(value, 0.0f, 1.0f)) * scrollRange().y});
    vertical = was_vertical;
}

float ScrollView::horizontalNormalizedPosition() const
{
    Vec2 range = scrollRange();
    return range.x > 0 ? std::clamp(offset().x / range.x, 0.0f, 1.0f) : 0;
}

void ScrollView::setHorizontalNormalizedPosition(float value)
{
    bool was_horizontal = horizontal;
    horizontal = true;
    setOffset({std::clamp(value, 0.0f, 1.0f) * scrollRange().x, offset().y});
    horizontal = was_horizontal;
}

void ScrollView::onBeginDrag(PointerInfo const&)
{
    dragging_ = true;
    velocity_ = {};
    frame_drag_ = {};
}

void ScrollView::onDrag(PointerInfo const& info)
{
    Object* v = viewport();
    if (!v)
        return;
    Vec2 scale = v->worldScale();
    // Converts the pointer's movement to viewport units: 10 at scale 2 is 5.
    Vec2 local{scale.x != 0 ? info.delta.x / scale.x : 0, scale.y != 0 ? info.delta.y / scale.y : 0};
    if (!horizontal)
        local.x = 0;
    if (!vertical)
        local.y = 0;
    // Several drag events may arrive between two updates, so they are summed here until update
    // reads them.
    frame_drag_ = frame_drag_ + local;
    Vec2 o = offset();
    setOffset({o.x - local.x, o.y + local.y});
}

void ScrollView::onEndDrag(PointerInfo const&)
{
    dragging_ = false;
    // Must come before the velocity is cleared: the paged view runs without inertia but reads the
    // velocity here to detect a flick.
    released();
    if (!inertia)
        velocity_ = {};
}

void ScrollView::update(float dt)
{
    // Also protects the division by dt below.
    if (dt <= 0)
        return;
    if (dragging_) {
        Vec2 now = frame_drag_ * (1 / dt);
        float t = std::min(1.0f, dt * 10);
        // Blends towards this frame's speed to smooth jitter. With dt 0.02, a drag of 10 is 500
        // per second, and a velocity of 0 becomes 100. A pointer held still pulls the velocity
        // back towards 0.
        velocity_ = velocity_ + (now - velocity_) * t;
        frame_drag_ = {};
        return;
    }
    Vec2 before = offset();
    Vec2 range = scrollRange();
    if (before.x > range.x || before.y > range.y || before.x < 0 || before.y < 0)
        setOffset(before);  // the content shrank or grew: back inside its bounds
    if (!inertia || (velocity_.x == 0 && velocity_.y == 0))
        return;
    Vec2 o = offset();
    Vec2 target{o.x - velocity_.x * dt, o.y + velocity_.y * dt};
    setOffset(target);
    Vec2 after = offset();
    if (after.x != target.x)
        velocity_.x = 0;
    if (after.y != target.y)
        velocity_.y = 0;
    // The power makes the slowdown independent of frame rate: at a rate of 0.25, one half-second
    // step keeps 0.5 and two keep 0.25.
    float keep = std::pow(deceleration_rate, dt);
    velocity_ = velocity_ * keep;
    // Decay alone only approaches 0, so movement below one unit a second is ended.
    if (std::abs(velocity_.x) < 1)
        velocity_.x = 0;
    if (std::abs(velocity_.y) < 1)
        velocity_.y = 0;
}

PageScrollView::PageScrollView()
{
    horizontal = true;
    vertical = false;
    inertia = false;
}

size_t PageScrollView::pageCount() const
{
    Object* c = content();
    return c ? c->childCount() : 0;
}

float PageScrollView::pageWidth() const
{
    Object* v = viewport();
    return v ? v->size().x : 0;
}

void PageScrollView::setPage(size_t page, Motion motion)
{
    size_t count = pageCount();
    if (count == 0)
        return;
    // The empty case has returned already, so count - 1 cannot wrap around.
    page = std::min(page, count - 1);
    float to = static_cast<float>(page) * pageWidth();
    if (motion == Motion::Instant) {
        snapping_ = false;
        setOffset({to, 0});
    } else {
        // Only the slide's start and end are recorded here; update moves the content.
        snapping_ = true;
        snap_from_ = offset().x;
        snap_to_ = to;
        snap_elapsed_ = 0;
    }
    velocity_ = {};
    // The page counts as changed when the slide begins, not when it arrives, and choosing the
    // current page again fires nothing.
    if (page != current_page_) {
        current_page_ = page;
        if (!on_page_changed.empty()) {
            HandlerBinding binding{on_page_changed.name, std::to_string(page)};
            fireBinding(binding, object());
        }
    }
}

void PageScrollView::onBeginDrag(PointerInfo const& info)
{
    // Otherwise update would keep sliding the content against the drag.
    snapping_ = false;
    ScrollView::onBeginDrag(info);
}

bool PageScrollView::onWheel(Vec2 notches)
{
    if (dragging_)
        return false;
    // Fine-grained wheels add up: three turns of 0.4 reach 1.2, which turns one page and drops the
    // remainder.
    wheel_ += sidewaysNotches(notches);
    if (std::abs(wheel_) < 1)
        return wheel_ != 0;
    size_t const before = current_page_;
    if (wheel_ > 0)
        nextPage();
    else
        previousPage();
    wheel_ = 0;
    return current_page_ != before;
}

void PageScrollView::released()
{
    float width = pageWidth();
    if (width <= 0)
        return;
    float position = offset().x / width;
    float target;
    // A negative velocity moves the content left, to the next page. From position 1.2, a fast
    // flick left goes to page 2, a fast flick right to page 1, and a slow release rounds to 1.
    if (velocity_.x < -flick_speed)
        target = std::floor(position) + 1;
    else if (velocity_.x > flick_speed)
        target = std::ceil(position) - 1;
    else
        target = std::round(position);
    // A flick right on page 0 gives -1, which must be raised to 0 before the unsigned cast;
    // setPage limits the upper end.
    setPage(static_cast<size_t>(std::max(0.0f, target)), Motion::Animate);
}

void PageScrollView::update(float dt)
{
    if (!snapping_) {
        ScrollView::update(dt);
        return;
    }
    snap_elapsed_ += dt;
    float t = snap_time > 0 ? std::min(1.0f, snap_elapsed_ / snap_time) : 1;
    // Eases out, quick at first: halfway through the time, a slide from 0 to 600 is already at
    // 450.
    float eased = 1 - (1 - t) * (1 - t);
    setOffset({snap_from_ + (snap_to_ - snap_from_) * eased, 0});
    if (t >= 1)
        snapping_ = false;
}

}
