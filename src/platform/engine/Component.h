#pragma once

#include <memory>
#include <string_view>
#include <typeinfo>

#include "platform/engine/Geometry.h"

namespace qm {

class Object;
class Engine;
class CloneMap;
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
    virtual void onPointerDown(PointerInfo const&) {}
    virtual void onPointerUp(PointerInfo const&) {}
    // Released over the pressed object without a drag having taken over.
    virtual void onTap(PointerInfo const&) {}
    // The press ended without a tap (released outside, drag took over, object gone).
    virtual void onPressCancel() {}
    virtual void onBeginDrag(PointerInfo const&) {}
    virtual void onDrag(PointerInfo const&) {}
    virtual void onEndDrag(PointerInfo const&) {}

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
    std::unique_ptr<Component> clone() const override
    {
        return std::make_unique<Derived>(static_cast<Derived const&>(*this));
    }
};

}
