#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <typeinfo>

#include "platform/gfx/Geometry.h"

namespace qm {

class Object;
class Engine;
class CloneMap;
class Behaviour;

// Bits for the engine's own component kinds, so that an object can tell cheaply which of them
// it carries (lookups of these run for every object in every frame).
namespace ComponentKinds {
inline constexpr uint32_t Button = 1u << 0;
inline constexpr uint32_t Toggle = 1u << 1;
inline constexpr uint32_t ToggleGroup = 1u << 2;
inline constexpr uint32_t Image = 1u << 3;
inline constexpr uint32_t RawImage = 1u << 4;
inline constexpr uint32_t InputField = 1u << 5;
inline constexpr uint32_t Label = 1u << 6;
inline constexpr uint32_t OpacityGroup = 1u << 7;
inline constexpr uint32_t ScrollView = 1u << 8;
inline constexpr uint32_t PageScrollView = 1u << 9;
inline constexpr uint32_t VerticalLayout = 1u << 10;
}
struct PointerInfo;

// Something attached to an object: a picture, a label, a button, a behaviour. Components are
// copied with their object (clone), so each kind says how it is copied.
class Component {
public:
    virtual ~Component() = default;

    Object& object() const { return *object_; }
    bool attached() const { return object_ != nullptr; }
    Engine* engine() const;

    // The name layouts use for this kind ("Image", "Button", a behaviour's registered name).
    virtual std::string_view typeName() const = 0;
    virtual std::unique_ptr<Component> clone() const = 0;
    virtual uint32_t kindBits() const { return 0; }
    virtual Behaviour* asBehaviour() { return nullptr; }
    // After a subtree was copied: point references into the original subtree at the copies.
    virtual void remap(CloneMap const&) {}

    // Called once per frame, in tree order, while the object is live (see Object::live).
    virtual void update(float) {}
    // The object became live / stopped being live (activated, attached, destroyed).
    virtual void onEnable() {}
    virtual void onDisable() {}

    // Pointer handling. A press goes to the nearest object, from the top-most hit upwards,
    // with a component that handlesPress(); a drag beyond the engine's threshold goes to the
    // nearest with handlesDrag(), which then owns the pointer and the press is cancelled.
    virtual bool handlesPress() const { return false; }
    virtual bool handlesDrag() const { return false; }
    // Whether the object counts for hit-testing by its own rectangle.
    virtual bool raycastTarget() const { return false; }
    // Whether a press handler reacts now (buttons, toggles and fields can be switched off).
    virtual bool isInteractable() const { return true; }
    virtual void onPointerDown(PointerInfo const&) {}
    virtual void onPointerUp(PointerInfo const&) {}
    // Released over the pressed object without a drag having taken over.
    virtual void onTap(PointerInfo const&) {}
    // The press ended without a tap (released outside, drag took over, object gone).
    virtual void onPressCancel() {}
    virtual void onBeginDrag(PointerInfo const&) {}
    virtual void onDrag(PointerInfo const&) {}
    virtual void onEndDrag(PointerInfo const&) {}
    // The drag was taken away without a release (the window lost focus, the app paused, a
    // screen change): by default it ends where the pointer was last seen.
    virtual void onDragCancel(PointerInfo const& last) { onEndDrag(last); }
    // The mouse wheel turned over the object (see WheelEvent); true when this moved something.
    // The wheel goes to the components of the top-most hit and then up its parents, until one
    // takes it.
    virtual bool onWheel(Vec2) { return false; }

protected:
    Component() = default;
    Component(Component const&) : object_(nullptr) {}
    Component& operator=(Component const&) = delete;

private:
    friend class Object;
    friend struct LivenessAccess;
    Object* object_ = nullptr;
    bool enabled_called_ = false;
};

// For the engine's liveness bookkeeping only.
struct LivenessAccess {
    static bool enabledCalled(Component const& c) { return c.enabled_called_; }
    static void setEnabledCalled(Component& c, bool value) { c.enabled_called_ = value; }
};

struct PointerInfo {
    int64_t pointer_id = 0;
    Vec2 position;        // world (canvas units, origin bottom left)
    Vec2 press_position;  // where the press began
    Vec2 delta;           // since the previous event of this pointer
};

template <class T>
std::string_view componentTypeName()
{
    if constexpr (requires { T::kTypeName; })
        return T::kTypeName;
    else
        return typeid(T).name();
}

// Helper for components whose copy is a plain copy of their fields.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    std::string_view typeName() const override { return Derived::kTypeName; }
    uint32_t kindBits() const override
    {
        if constexpr (requires { Derived::kKindBit; })
            return Derived::kKindBit;
        else
            return 0;
    }
    std::unique_ptr<Component> clone() const override
    {
        return std::make_unique<Derived>(static_cast<Derived const&>(*this));
    }
};

}
