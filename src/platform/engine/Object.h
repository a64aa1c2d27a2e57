#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/RectTransform.h"

namespace qm {

class Engine;
class Object;
class ObjectRef;
using ObjectPtr = std::shared_ptr<Object>;

// A failed checked lookup: the message names the path and what was wrong.
class LookupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A node of the object tree. A parent owns its children; everything else refers to an object
// through an ObjectRef, which reports the object as gone once it was destroyed.
class Object : public std::enable_shared_from_this<Object> {
public:
    static ObjectPtr create(std::string name);
    ~Object();
    Object(Object const&) = delete;
    Object& operator=(Object const&) = delete;

    std::string const& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    Object* parent() const { return parent_; }
    std::vector<ObjectPtr> const& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Object* child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    // The first direct child of that name.
    Object* child(std::string_view name) const;

    // Moves `child` under this object at `index` (at the end when out of range), taking it out
    // of its old parent. Returns the child.
    Object& addChild(ObjectPtr child, size_t index = SIZE_MAX);
    // Takes this object out of its parent; the returned pointer now owns it.
    ObjectPtr detach();
    size_t siblingIndex() const;
    void setSiblingIndex(size_t index);
    void setAsLastSibling() { setSiblingIndex(SIZE_MAX); }

    bool activeSelf() const { return active_; }
    void setActive(bool active);
    // Active itself and every ancestor active, and not destroyed.
    bool activeInHierarchy() const;
    // Active in hierarchy and part of a running engine's tree: behaviours are enabled.
    bool live() const;

    // Resolves "Bg/Point" below this object: each part names a direct child (the first of that
    // name). ".." goes up one level. Null when any part is missing.
    Object* find(std::string_view path) const;
    // Like find, but a miss throws LookupError naming the path and the first missing part.
    Object& require(std::string_view path) const;
    // The component T on the object at `path`; throws LookupError when either is missing.
    template <class T>
    T& require(std::string_view path) const;

    // Names from the top of the tree down, joined by "/"; the engine's root is not included.
    std::string path() const;

    RectTransform& rect() { return rect_; }
    RectTransform const& rect() const { return rect_; }
    // Geometry resolved against the parent (the canvas for the top of a tree).
    Vec2 size() const;
    void setSize(Vec2 size);  // sets the resolved size, whatever the anchors
    Vec2 localPosition() const;
    void setLocalPosition(Vec2 local);
    // World space: canvas units, origin bottom left, y up.
    Rect worldRect() const;
    Vec2 worldScale() const;
    WorldFrame worldFrame() const;

    template <class T, class... Args>
    T& add(Args&&... args);
    // Takes ownership of an already built component (the layout reader uses this).
    Component& addComponent(std::unique_ptr<Component> component);
    template <class T>
    T* get() const;
    // get<T>() that throws LookupError when the component is missing.
    template <class T>
    T& need() const;
    // The first component of T on this object or an ancestor.
    template <class T>
    T* getInParent() const;
    // The first component of T on this object or below it, depth first (inactive ones too).
    template <class T>
    T* getInChildren() const;
    std::vector<std::unique_ptr<Component>> const& components() const { return components_; }

    // The engine whose tree this object is part of, or null.
    Engine* engine() const;

    // Deep copy of this subtree, components included, detached and not yet enabled.
    ObjectPtr clone() const;

    bool destroyed() const { return destroyed_; }

private:
    friend class Engine;
    friend void destroy(Object& object);
    explicit Object(std::string name);

    std::string describe() const;
    ObjectPtr cloneInto(CloneMap& map) const;

    std::string name_;
    Object* parent_ = nullptr;
    std::vector<ObjectPtr> children_;
    std::vector<std::unique_ptr<Component>> components_;
    RectTransform rect_;
    uint32_t kinds_ = 0;  // ComponentKinds of the components carried
    bool active_ = true;
    bool destroyed_ = false;
    Engine* engine_ = nullptr;  // set on the engine's root only
};

// Original objects to their copies while a subtree is cloned (Component::remap).
class CloneMap {
public:
    Object* copyOf(Object const* original) const;
    // A reference into the copied subtree, pointed at the copy; any other is kept.
    ObjectRef map(ObjectRef const& ref) const;

private:
    friend class Object;
    std::unordered_map<Object const*, Object*> copies_;
};

// Copies `source` (a template) under `parent` at the end of its children and returns the copy.
// The copy's behaviours are enabled at once when the parent is live.
Object& instantiate(Object const& source, Object& parent);
ObjectPtr instantiate(Object const& source);

// The object and its subtree stop being active at once and are taken out of the tree at the end
// of the frame (at once when the object is not in an engine's tree). Destroying twice is harmless.
void destroy(Object& object);

// A weak handle to an object: get() is null once the object was destroyed or freed.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(Object& object) : ptr_(object.weak_from_this()) {}
    ObjectRef(ObjectPtr const& object) : ptr_(object) {}

    Object* get() const;
    bool alive() const { return get() != nullptr; }
    explicit operator bool() const { return alive(); }
    // Dereferencing a gone object throws LookupError: a handle must be checked where the object
    // may be gone.
    Object* operator->() const { return &checked(); }
    Object& operator*() const { return checked(); }

    friend bool operator==(ObjectRef const& a, ObjectRef const& b) { return a.get() == b.get(); }

private:
    Object& checked() const;
    std::weak_ptr<Object> ptr_;
};

// A weak handle to one component of an object; gone with its object.
template <class T>
class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(T& component) : object_(component.object()), component_(&component) {}

    T* get() const { return object_.alive() ? component_ : nullptr; }
    bool alive() const { return get() != nullptr; }
    explicit operator bool() const { return alive(); }
    T* operator->() const
    {
        if (!alive())
            throw LookupError("component used after its object was destroyed");
        return component_;
    }
    ObjectRef const& object() const { return object_; }

private:
    ObjectRef object_;
    T* component_ = nullptr;
};

template <class T, class... Args>
T& Object::add(Args&&... args)
{
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T&>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* Object::get() const
{
    if constexpr (requires { T::kKindBit; })
        if ((kinds_ & T::kKindBit) == 0)
            return nullptr;
    for (auto const& component : components_)
        if (auto* typed = dynamic_cast<T*>(component.get()))
            return typed;
    return nullptr;
}

template <class T>
T& Object::need() const
{
    if (auto* component = get<T>())
        return *component;
    throw LookupError("\"" + describe() + "\" has no " + std::string(componentTypeName<T>()));
}

template <class T>
T* Object::getInParent() const
{
    for (auto const* object = this; object; object = object->parent_)
        if (auto* component = object->get<T>())
            return component;
    return nullptr;
}

template <class T>
T* Object::getInChildren() const
{
    if (auto* component = get<T>())
        return component;
    for (auto const& child : children_)
        if (auto* component = child->getInChildren<T>())
            return component;
    return nullptr;
}

template <class T>
T& Object::require(std::string_view path) const
{
    return require(path).template need<T>();
}

}
