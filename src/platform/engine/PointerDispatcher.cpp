/*
 * Turns pointer and wheel events into component callbacks by hit-testing the object tree. A
 * depth-first walk gathers the raycast targets under a point, and the nearest press handler at or
 * above the top one receives the press. Down opens a record for the pointer id, Move may turn it
 * from a press into a drag, and Up or a cancel closes it. Presses and releases are also noted as
 * edges, which polling code queries by owner until beginFrame clears them, so beginFrame has to
 * run before a frame's events are dispatched.
 */
#include "platform/engine/PointerDispatcher.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Component.h"
#include "platform/engine/OpacityGroup.h"
#include "platform/engine/Traversal.h"

namespace qm {

namespace {

bool isTarget(Object const& object)
{
    for (auto const& component : object.components())
        if (component->raycastTarget())
            return true;
    return false;
}

bool blocksOwnRaycasts(Object const& object)
{
    auto* group = object.get<OpacityGroup>();
    return !group || group->blocks_raycasts;
}

void collectHits(Object& object, WorldFrame const& parent, Clip clip, Vec2 p, std::vector<Object*>& hits)
{
    // Returning here skips the children too: an inactive or destroyed object, or a group with
    // `blocks_raycasts` false, takes its whole subtree out of hit testing.
    if (!object.activeSelf() || object.destroyed() || !blocksOwnRaycasts(object))
        return;
    WorldFrame frame = parent.child(object.rect());
    Rect rect = frame.rect();
    // The object is tested against the clip of its ancestors; its own viewport narrows the clip
    // only afterwards, for its children. Parents are pushed before children and earlier siblings
    // before later ones, so the list runs bottom to top.
    if (clip.allows(p) && rect.contains(p) && isTarget(object))
        hits.push_back(&object);
    if (clipsChildren(object))
        clip = clip.intersect(rect);
    if (clip.empty())
        return;
    for (auto const& child : object.children())
        collectHits(*child, frame, clip, p, hits);
}

// The climb starts at the object itself; the nearest object with a match wins, and on one object
// the first matching component. A null object gives null, so an expired hit can be passed in.
Component* handlerAbove(Object* object, bool (Component::*wants)() const)
{
    for (Object* o = object; o; o = o->parent())
        for (auto const& component : o->components())
            if ((component.get()->*wants)())
                return component.get();
    return nullptr;
}

float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool isWithin(Object const* inner, Object const* outer)
{
    for (Object const* o = inner; o; o = o->parent())
        if (o == outer)
            return true;
    return false;
}

// Whether `a` is drawn before (beneath) `b`: an ancestor is drawn before what it holds, and of
// two siblings the earlier one first.
bool drawnBefore(Object const& a, Object const& b)
{
    std::vector<Object const*> up_a, up_b;
    for (Object const* o = &a; o; o = o->parent())
        up_a.push_back(o);
    for (Object const* o = &b; o; o = o->parent())
        up_b.push_back(o);
    // Read in reverse, both paths start at the root, and the loop skips the ancestors they share.
    // For root/x/p and root/y it stops at x and y, whose sibling order decides; the index of p
    // plays no part.
    auto ia = up_a.rbegin();
    auto ib = up_b.rbegin();
    while (ia != up_a.rend() && ib != up_b.rend() && *ia == *ib) {
        ++ia;
        ++ib;
    }
    if (ia == up_a.rend())
        return ib != up_b.rend();  // a holds b
    if (ib == up_b.rend())
        return false;  // b holds a
    return (*ia)->siblingIndex() < (*ib)->siblingIndex();
}

// Whether a pointer on `hit` is `owner`'s: `hit` is `owner` or inside it, or drawn beneath it.
bool belongsTo(Object const* hit, Object const& owner)
{
    // A null `hit` means nothing was there to take the pointer, which counts as the owner's.
    return !hit || isWithin(hit, &owner) || drawnBefore(*hit, owner);
}

// Keeps a component's object in memory while its handler runs, even if the handler takes the
// object out of the tree.
ObjectPtr hold(Component const* component)
{
    return component ? component->object().shared_from_this() : nullptr;
}

}

std::vector<Object*> PointerDispatcher::hitsAt(Vec2 world) const
{
    std::vector<Object*> hits;
    Object* top = &root_;
    // When the dispatcher's root itself has a parent, it is placed in that parent's frame instead
    // of on the canvas.
    WorldFrame parent = top->parent() ? top->parent()->worldFrame() : WorldFrame::canvas();
    collectHits(*top, parent, {}, world, hits);
    std::reverse(hits.begin(), hits.end());
    return hits;
}

HitResult PointerDispatcher::hitTest(Vec2 world) const
{
    auto hits = hitsAt(world);
    if (hits.empty())
        return {};
    // The top hit alone decides: if nothing at or above it handles presses, `press` is null even
    // when a button lies beneath.
    return {hits.front(), handlerAbove(hits.front(), &Component::handlesPress)};
}

Rect PointerDispatcher::reachableRect(Object const& object) const
{
    if (!object.activeInHierarchy())
        return {};
    Rect rect = object.worldRect();
    for (Object const* a = object.parent(); a; a = a->parent())
        if (clipsChildren(*a))
            rect = intersectRects(rect, a->worldRect());
    return rect;
}

Vec2 PointerDispatcher::tapPoint(Object const& object) const
{
    Rect reach = reachableRect(object);
    // A row spanning x 0 to 100 of which a viewport leaves 60 to 100 gives 80, not 50.
    return {reach.x + reach.w / 2, reach.y + reach.h / 2};
}

std::string PointerDispatcher::whyNotTappable(Object const& object) const
{
    std::string name = "\"" + object.path() + "\"";
    if (!object.activeInHierarchy()) {
        for (Object const* o = &object; o; o = o->parent())
            if (!o->activeSelf() || o->destroyed())
                return name + " is not active (\"" + o->path() + "\" is " + (o->destroyed() ? "destroyed" : "inactive") + ")";
        return name + " is not active";
    }
    Rect reach = reachableRect(object);
    if (reach.w <= 0 || reach.h <= 0)
        return name + " has no area the pointer can reach (size 0 or outside its viewport)";
    HitResult hit = hitTest(tapPoint(object));
    if (!hit.target)
        return "nothing at the centre of " + name + " takes the pointer (no image or button there)";
    if (!hit.press) {
        // With no press handler, a hit within the object means the object lacks one; any other hit
        // means something else lies on top.
        if (isWithin(hit.target, &object))
            return name + " has no button, toggle or field";
        return name + " is covered by \"" + hit.target->path() + "\"";
    }
    // The press must go to the object, to something inside it, or to a button it is part of.
    Object const* pressed = &hit.press->object();
    // Both directions are accepted: asking about a label inside a button finds the button's press,
    // and asking about a panel may find a button inside it.
    if (!isWithin(pressed, &object) && !isWithin(&object, pressed))
        return name + " is covered by \"" + hit.target->path() + "\" (whose press goes to \"" + pressed->path() + "\")";
    if (!hit.press->isInteractable())
        return "\"" + pressed->path() + "\" is not interactable";
    return {};
}

void PointerDispatcher::beginFrame()
{
    pressed_this_frame_.clear();
    released_this_frame_.clear();
    // Cancelling records no release edge, so these presses never show up in releasedThisFrame.
    cancelCoveredPresses();
}

// A press held while something new came over where it began (a pop-up, a notice that opened)
// no longer belongs to what it pressed: it neither taps nor goes on as a long press.
void PointerDispatcher::cancelCoveredPresses()
{
    // The ids are collected first because cancelPointer erases from the map and runs handlers,
    // either of which could invalidate the loop over it.
    std::vector<int64_t> covered;
    for (auto const& [id, p] : pointers_) {
        Component const* pressed = p.press.get();
        if (p.dragging || !pressed)
            continue;
        // The test is made where the press began, so a pointer that has slid off the button keeps
        // its press. Comparing components rather than targets lets another child of the same
        // button come on top.
        if (!pressed->object().activeInHierarchy() || hitTest(p.press_position).press != pressed)
            covered.push_back(id);
    }
    for (int64_t id : covered)
        cancelPointer(id);
}

bool PointerDispatcher::reaches(Edge const& edge, Object const& owner) const
{
    // A target freed since the press reads as null, just like a press on empty space; without this
    // check belongsTo would grant it to every owner.
    if (edge.landed && !edge.hit.get())
        return false;
    if (!belongsTo(edge.hit.get(), owner))
        return false;
    // The second test uses the tree as it is now, so something opened over the owner since the
    // event refuses it. For a release, `hit` comes from the press and `position` from the release,
    // so both ends are checked.
    auto const hits = hitsAt(edge.position);
    return belongsTo(hits.empty() ? nullptr : hits.front(), owner);
}

std::optional<Vec2> PointerDispatcher::pressedThisFrame(Object const& owner) const
{
    for (Edge const& edge : pressed_this_frame_)
        if (reaches(edge, owner))
            return edge.position;
    return std::nullopt;
}

std::optional<Vec2> PointerDispatcher::releasedThisFrame(Object const& owner) const
{
    for (Edge const& edge : released_this_frame_)
        if (reaches(edge, owner))
            return edge.position;
    return std::nullopt;
}

void PointerDispatcher::dispatch(WheelEvent const& event)
{
    auto const hits = hitsAt(event.position);
    // The wheel climbs from the top hit until a component returns true; `keep` holds the current
    // object while its handlers run.
    for (Object* o = hits.empty() ? nullptr : hits.front(); o; o = o->parent()) {
        auto keep = o->shared_from_this();
        for (auto const& component : o->components())
            if (component->onWheel(event.notches))
                return;
    }
}

void PointerDispatcher::dispatch(PointerEvent const& event)
{
    last_position_ = event.position;
    switch (event.kind) {
    case PointerEvent::Kind::Down: {
        // A second Down for a held id ends the earlier press or drag first, so its handler is told
        // before the record is reused.
        if (pointers_.count(event.pointer_id))
            cancelPointer(event.pointer_id);
        HitResult hit = hitTest(event.position);
        Pointer& p = pointers_[event.pointer_id];
        p.press_position = event.position;
        p.last_position = event.position;
        if (hit.target)
            p.hit = ObjectRef(*hit.target);
        p.landed = hit.target != nullptr;
        if (hit.press)
            p.press = ComponentRef<Component>(*hit.press);
        // The edge is recorded before the handler runs, so a handler that polls sees it, and `p`
        // is not read again after a call that may cancel the pointer.
        pressed_this_frame_.push_back({event.position, p.hit, p.landed});
        if (auto* press = p.press.get()) {
            auto keep = hold(press);
            press->onPointerDown(info(p, event));
        }
        return;
    }
    case PointerEvent::Kind::Move: {
        auto it = pointers_.find(event.pointer_id);
        if (it == pointers_.end())
            return;
        Pointer& p = it->second;
        // This must come before `last_position` is updated, or the delta would be zero.
        PointerInfo moved = info(p, event);
        p.last_position = event.position;
        // The distance is taken from the press, not the previous event, and must exceed the
        // threshold: at 10, a move from x 100 to 110 is still a press and 111 can start a drag.
        // With no drag handler above the hit, the press goes on however far it moves.
        if (!p.dragging && distance(event.position, p.press_position) > drag_threshold) {
            Component* drag = handlerAbove(p.hit.get(), &Component::handlesDrag);
            if (drag) {
                if (auto* press = p.press.get()) {
                    auto keep = hold(press);
                    press->onPressCancel();
                }
                p.press = {};
                p.drag = ComponentRef<Component>(*drag);
                p.dragging = true;
                PointerInfo begin = moved;
                // The first drag step covers the whole way from the press. Pressed at x 100, last
                // seen at 109 and now at 112, the delta is 12 rather than 3, so dragged content
                // does not lag by the threshold.
                begin.delta = event.position - p.press_position;
                auto keep = hold(drag);
                drag->onBeginDrag(begin);
                // The handler may have cancelled the pointer.
                auto again = pointers_.find(event.pointer_id);
                if (again != pointers_.end())
                    if (auto* still = again->second.drag.get())
                        still->onDrag(begin);
                return;
            }
        }
        if (p.dragging) {
            if (auto* drag = p.drag.get()) {
                auto keep = hold(drag);
                drag->onDrag(moved);
            }
        }
        return;
    }
    case PointerEvent::Kind::Up: {
        auto it = pointers_.find(event.pointer_id);
        if (it == pointers_.end())
            return;
        // The record is copied and erased before any handler runs, so held() no longer counts this
        // pointer and a handler may change the map freely.
        Pointer p = it->second;
        pointers_.erase(it);
        released_this_frame_.push_back({event.position, p.hit, p.landed});
        PointerInfo up = info(p, event);
        if (p.dragging) {
            if (auto* drag = p.drag.get()) {
                auto keep = hold(drag);
                drag->onEndDrag(up);
            }
            return;
        }
        Component* press = p.press.get();
        if (!press)
            return;
        auto keep = hold(press);
        press->onPointerUp(up);
        // If the component went away during onPointerUp, neither a tap nor a cancel follows.
        if (!p.press.get())
            return;
        // The hit test runs after onPointerUp, so whatever that handler changed counts. A release
        // that leads to another component, or to none, ends in onPressCancel.
        if (hitTest(event.position).press == press)
            press->onTap(up);
        else
            press->onPressCancel();
        return;
    }
    case PointerEvent::Kind::Cancel:
        cancelPointer(event.pointer_id);
        return;
    }
}

void PointerDispatcher::cancelPointer(int64_t id)
{
    auto it = pointers_.find(id);
    if (it == pointers_.end())
        return;
    // Copied and erased first, as for a release; a handler that cancels the same id again finds
    // nothing and returns.
    Pointer p = it->second;
    pointers_.erase(it);
    if (p.dragging) {
        if (auto* drag = p.drag.get()) {
            auto keep = hold(drag);
            drag->onDragCancel({id, p.last_position, p.press_position, {}});
        }
    } else if (auto* press = p.press.get()) {
        auto keep = hold(press);
        press->onPressCancel();
    }
}

void PointerDispatcher::cancelAll()
{
    // Starting again from the first entry each round stays valid when handlers add or remove
    // pointers.
    while (!pointers_.empty())
        cancelPointer(pointers_.begin()->first);
}

PointerInfo PointerDispatcher::info(Pointer const& p, PointerEvent const& event)
{
    // The delta is measured from the previous event; on a Down both positions are equal, so it is
    // zero.
    return {event.pointer_id, event.position, p.press_position, event.position - p.last_position};
}

}
