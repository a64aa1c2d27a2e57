#pragma once

#include <string>

#include "platform/engine/Button.h"
#include "platform/engine/Component.h"

namespace qm {

// Scrolls its content object inside its viewport. What lies outside the viewport is clipped
// when drawn and cannot be tapped. A drag moves the content; after release it keeps its
// velocity and slows down (inertia); it never leaves the content's bounds.
//
// normalized positions: vertical 1 = top, 0 = bottom; horizontal 0 = left, 1 = right. A
// content no larger than the viewport on an axis sits at its start.
class ScrollView : public ComponentOf<ScrollView> {
public:
    static constexpr std::string_view kTypeName = "ScrollView";
    static constexpr uint32_t kKindBit = ComponentKinds::ScrollView;

    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float deceleration_rate = 0.135f;  // share of the velocity left after one second
    std::string content_path = "Viewport/Content";
    std::string viewport_path = "Viewport";  // empty: the scroll view's own object
    HandlerBinding on_value_changed;

    Object* content() const;
    Object* viewport() const;  // the object whose rectangle clips

    Vec2 velocity() const { return velocity_; }
    void setVelocity(Vec2 velocity) { velocity_ = velocity; }
    void stopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float value);
    float horizontalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float value);

    // How far the content can move on each axis (content size minus viewport size, at least 0).
    Vec2 scrollRange() const;

    bool handlesDrag() const override { return true; }
    bool raycastTarget() const override { return true; }
    void onBeginDrag(PointerInfo const&) override;
    void onDrag(PointerInfo const&) override;
    void onEndDrag(PointerInfo const&) override;
    // A notch scrolls kWheelStep; a vertical wheel over a list that only scrolls sideways moves
    // it sideways (down: to the right).
    bool onWheel(Vec2 notches) override;
    void update(float dt) override;

    static constexpr float kWheelStep = 100;  // canvas units a notch

protected:
    // Content offset from its rest position (start of both axes), in the viewport's units.
    // x >= 0 moves the content left, y >= 0 moves it up.
    Vec2 offset() const;
    void setOffset(Vec2 offset);
    virtual void released() {}

    Vec2 velocity_;  // content movement per second in the viewport's units (y up)
    Vec2 frame_drag_;
    bool dragging_ = false;
};

// A horizontal scroll view whose content's children are pages as wide as the viewport. A
// release snaps to the nearest page, or to the next one in the flick's direction when the
// flick was fast enough.
class PageScrollView : public ComponentOf<PageScrollView, ScrollView> {
public:
    static constexpr std::string_view kTypeName = "PageScrollView";
    static constexpr uint32_t kKindBit = ComponentKinds::PageScrollView | ComponentKinds::ScrollView;

    PageScrollView();

    float flick_speed = 400;  // canvas units per second that turn a page
    float snap_time = 0.25f;  // seconds to settle on a page
    HandlerBinding on_page_changed;  // HandlerCall::arg is the new page number

    size_t pageCount() const;
    size_t currentPage() const { return current_page_; }
    // Moves to `page` (clamped); at once, or sliding when `motion` is Animate.
    enum class Motion { Instant, Animate };
    void setPage(size_t page, Motion motion = Motion::Instant);
    void nextPage() { setPage(current_page_ + 1, Motion::Animate); }
    void previousPage() { setPage(current_page_ == 0 ? 0 : current_page_ - 1, Motion::Animate); }

    void onBeginDrag(PointerInfo const&) override;
    // A notch's worth of wheel, in either direction, turns one page.
    bool onWheel(Vec2 notches) override;
    void update(float dt) override;

private:
    void released() override;
    float pageWidth() const;

    size_t current_page_ = 0;
    bool snapping_ = false;
    float snap_from_ = 0;
    float snap_to_ = 0;
    float snap_elapsed_ = 0;
    float wheel_ = 0;  // notches turned towards the next page, not yet a page's worth
};

}
