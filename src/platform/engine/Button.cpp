/*
 * Handles presses and taps on buttons and toggles, and keeps grouped toggles exclusive. A tap that
 * is accepted is first reported to the engine's tap listeners, then runs the named binding, then
 * the code callback. Handlers may destroy the sender or change the tree, so objects, callbacks and
 * child lists are held in local copies while handlers run.
 */
#include "platform/engine/Button.h"

#include "platform/base/Log.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/OpacityGroup.h"

namespace qm {

bool fireBinding(HandlerBinding const& binding, Object& sender, bool value)
{
    if (binding.empty())
        return false;
    Behaviour* behaviour = resolveHandler(sender, binding.name);
    if (!behaviour) {
        log::error("no handler \"" + binding.name + "\" above \"" + sender.path() + "\"");
        return false;
    }
    // The sender may be destroyed by the handler; it stays in memory until the end of the frame.
    auto keep = sender.shared_from_this();
    behaviour->invoke(binding.name, HandlerCall{&sender, binding.arg, value});
    return true;
}

bool Button::isInteractable() const
{
    return interactable && groupsAllowInteraction(object());
}

void Button::onPointerDown(PointerInfo const&)
{
    if (!isInteractable())
        return;
    pressed_ = true;
    fireBinding(on_down, object());
}

void Button::onPointerUp(PointerInfo const&)
{
    // The flag is cleared before the handler runs, and also when the button was switched off
    // during the press; in that case on_up does not fire.
    bool was_pressed = pressed_;
    pressed_ = false;
    if (was_pressed && isInteractable())
        fireBinding(on_up, object());
}

void Button::onTap(PointerInfo const&)
{
    if (!isInteractable())
        return;
    if (Engine* host = engine())
        host->tapped(object());
    click();
}

void Button::click()
{
    auto keep = object().shared_from_this();
    // The binding's handler may replace or clear the callback, so the one set before the tap is
    // what runs.
    auto callback = on_click_callback;
    fireBinding(on_click, object());
    if (callback)
        callback();
}

bool Toggle::isInteractable() const
{
    return interactable && groupsAllowInteraction(object());
}

ToggleGroup* Toggle::group() const
{
    // The search starts at the parent, so a group on the toggle's own object is not asked for.
    if (!grouped || !object().parent())
        return nullptr;
    return object().parent()->getInParent<ToggleGroup>();
}

void Toggle::setIsOn(bool on, Notify notify)
{
    if (is_on_ == on)
        return;
    // The state changes before any handler runs, so a nested call with the same value returns at
    // once. The others in the group are switched off first, and their handlers run before this
    // toggle's.
    is_on_ = on;
    auto keep = object().shared_from_this();
    if (on)
        if (auto* g = group())
            g->switchOthersOff(*this);
    if (notify == Notify::Fire) {
        auto callback = on_change_callback;
        fireBinding(on_change, object(), on);
        if (callback)
            callback(on);
    }
}

void Toggle::onTap(PointerInfo const&)
{
    if (!isInteractable())
        return;
    if (is_on_) {
        auto* g = group();
        if (g && !g->allow_switch_off)
            return;
    }
    if (Engine* host = engine())
        host->tapped(object());
    setIsOn(!is_on_);
}

namespace {

// Walks the whole subtree, but the group() comparison leaves alone toggles that belong to a nested
// group.
void switchOff(Object& object, ToggleGroup& group, Toggle& keep)
{
    auto children = object.children();  // handlers may change the tree
    for (auto const& child : children) {
        if (auto* toggle = child->get<Toggle>(); toggle && toggle != &keep && toggle->isOn() && toggle->group() == &group)
            toggle->setIsOn(false);
        switchOff(*child, group, keep);
    }
}

}

void ToggleGroup::switchOthersOff(Toggle& keep)
{
    switchOff(object(), *this, keep);
}

}
