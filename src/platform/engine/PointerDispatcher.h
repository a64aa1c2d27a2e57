#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"

namespace qm {


// What is under a point, top-most first in draw order, and why a tap there would not reach a
// given object (the harness's error messages).
struct HitResult {
    Object* target = nullptr;   // the top-most raycast target, or null
    Component* press = nullptr;  // the component a press there goes to, or null
};

// Sends pointer events to the tree. A press goes to the press handler above the top-most hit;
// a move beyond `drag_threshold` hands the pointer to the nearest drag handler above the hit
// (scroll views) and cancels the press. The object that took a press owns its release: a
// release elsewhere is no tap, and a press that something new covers (a pop-up opening over it)
// is cancelled at the next frame. Also keeps the frame's pointer state for code that polls it
// (swipe detectors), by owner.
class PointerDispatcher {
public:
    float drag_threshold = 10;  // canvas units

    explicit PointerDispatcher(Object& root) : root_(root) {}

    void dispatch(PointerEvent const& event);
    void dispatch(WheelEvent const& event);
    HitResult hitTest(Vec2 world) const;
    // Every raycast target under `world`, top-most first.
    std::vector<Object*> hitsAt(Vec2 world) const;
    // The rectangle of `object` that the pointer can reach (its world rect cut by scroll
    // viewports); w == 0 when nothing of it is reachable.
    Rect reachableRect(Object const& object) const;

    // Why a tap at the centre of what the pointer can reach of `object` would not reach its
    // button, toggle or field (covered, inactive, not interactable...); empty when it would.
    // Lay the tree out first (Engine::layout) so that positions are current.
    std::string whyNotTappable(Object const& object) const;
    // The centre of reachableRect(object), where such a tap goes.
    Vec2 tapPoint(Object const& object) const;

    // Frame state, reset by beginFrame(), which also cancels the presses covered since.
    void beginFrame();
    // Where a press began this frame that `owner` took: what the press landed on is `owner` or
    // lies inside it, or lies beneath it (nothing drawn over `owner` took it).
    std::optional<Vec2> pressedThisFrame(Object const& owner) const;
    // Where a press `owner` took (as above) was let go this frame, over `owner` still.
    std::optional<Vec2> releasedThisFrame(Object const& owner) const;
    bool held() const { return !pointers_.empty(); }
    Vec2 position() const { return last_position_; }

    // Drops every press and drag (a screen change, the window losing focus).
    void cancelAll();

private:
    struct Pointer {
        Vec2 press_position;
        Vec2 last_position;
        ComponentRef<Component> press;
        ComponentRef<Component> drag;
        ObjectRef hit;
        bool landed = false;  // the press landed on a raycast target (`hit`, which may have gone since)
        bool dragging = false;
    };
    // A press or release of this frame: where, and what took the press.
    struct Edge {
        Vec2 position;
        ObjectRef hit;
        bool landed = false;
    };

    void cancelPointer(int64_t id);
    void cancelCoveredPresses();
    // Whether the press of `edge` was `owner`'s and nothing over `owner` lies at its position.
    bool reaches(Edge const& edge, Object const& owner) const;
    static PointerInfo info(Pointer const& p, PointerEvent const& event);

    Object& root_;
    std::map<int64_t, Pointer> pointers_;
    Vec2 last_position_;
    std::vector<Edge> pressed_this_frame_;
    std::vector<Edge> released_this_frame_;
};

}
