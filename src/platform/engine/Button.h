#pragma once

#include <functional>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Component.h"

namespace qm {

// A named handler binding as layouts write it: "onClick": "goU2_1" or
// "onClick": {"handler": "tapItem", "arg": "2"}.
struct HandlerBinding {
    std::string name;
    std::string arg;

    bool empty() const { return name.empty(); }
};

// Calls the binding's handler on the nearest behaviour that has it (see resolveHandler);
// logs an error when none has it. Returns whether one ran.
bool fireBinding(HandlerBinding const& binding, Object& sender, bool value = false);

// A tappable object. The press claims the touch: releasing outside the object, or a drag taken
// over by a scroll view, is no tap. `on_down` fires at the press (the room editors drag slots
// from it). Code may add callbacks besides the bindings; they run after the binding.
class Button : public ComponentOf<Button> {
public:
    static constexpr std::string_view kTypeName = "Button";
    static constexpr uint32_t kKindBit = ComponentKinds::Button;

    bool interactable = true;
    HandlerBinding on_click;
    HandlerBinding on_down;
    HandlerBinding on_up;
    std::function<void()> on_click_callback;

    // Interactable itself and not inside a non-interactable opacity group.
    bool isInteractable() const override;
    bool pressed() const { return pressed_; }

    bool handlesPress() const override { return true; }
    bool raycastTarget() const override { return true; }
    void onPointerDown(PointerInfo const&) override;
    void onPointerUp(PointerInfo const&) override;
    void onTap(PointerInfo const&) override;
    void onPressCancel() override { pressed_ = false; }
    void onDisable() override { pressed_ = false; }

    // What a tap does, for code that presses a button itself.
    void click();

private:
    bool pressed_ = false;
};

class ToggleGroup;

// An on/off switch. In a group (the nearest ToggleGroup up the tree when `grouped`), switching
// one on switches the others off, and the one that is on cannot be switched off by a tap unless
// the group allows it.
class Toggle : public ComponentOf<Toggle> {
public:
    static constexpr std::string_view kTypeName = "Toggle";
    static constexpr uint32_t kKindBit = ComponentKinds::Toggle;

    bool interactable = true;
    bool grouped = false;
    HandlerBinding on_change;  // HandlerCall::value is the new state
    std::function<void(bool)> on_change_callback;

    bool isOn() const { return is_on_; }
    // Changes the state; on a change, the group is updated and the handlers fire unless `notify`
    // is Silent.
    enum class Notify { Fire, Silent };
    void setIsOn(bool on, Notify notify = Notify::Fire);

    bool isInteractable() const override;
    ToggleGroup* group() const;

    bool handlesPress() const override { return true; }
    bool raycastTarget() const override { return true; }
    void onTap(PointerInfo const&) override;

    bool is_on_ = false;  // public for the layout reader; use setIsOn
};

class ToggleGroup : public ComponentOf<ToggleGroup> {
public:
    static constexpr std::string_view kTypeName = "ToggleGroup";
    static constexpr uint32_t kKindBit = ComponentKinds::ToggleGroup;

    bool allow_switch_off = false;

    // Switches off every grouped toggle of this group other than `keep`.
    void switchOthersOff(Toggle& keep);
};

}
