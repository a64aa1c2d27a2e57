/*
 * Implements the object tree: a parent owns its children through shared pointers, while a child
 * points back with a plain pointer that each tree edit must keep in step. Only the engine pointer
 * of the topmost object counts, so being in an engine is found by walking up. Edits that can
 * change liveness finish the links and flags first and then call refreshLiveness, because the
 * handlers it runs may look at the tree or change it.
 */
#include "platform/engine/Object.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Liveness.h"

namespace qm {

ObjectPtr Object::create(std::string name)
{
    return ObjectPtr(new Object(std::move(name)));
}

Object::Object(std::string name)
    : name_(std::move(name))
{
}

// Children may outlive their parent when someone else holds them, so their back pointers are
// cleared.
Object::~Object()
{
    for (auto& child : children_)
        child->parent_ = nullptr;
}

Object* Object::child(std::string_view name) const
{
    for (auto const& c : children_)
        if (c->name_ == name)
            return c.get();
    return nullptr;
}

// Moves the child here from any earlier parent. The index counts after that removal: moving A to
// index 2 within A, B, C leaves B, C, and the result is B, C, A. An index at or past the end
// appends.
Object& Object::addChild(ObjectPtr child, size_t index)
{
    if (!child)
        throw std::invalid_argument("addChild: null object under \"" + describe() + "\"");
    // Walks from this object to the top, so adding an object to itself is caught as well as adding
    // an ancestor.
    for (Object const* a = this; a; a = a->parent_)
        if (a == child.get())
            throw std::logic_error("addChild: \"" + child->describe() + "\" cannot go under its own descendant \"" + describe() + "\"");
    // Read before the child is unlinked, since engine() goes through the old parent.
    Engine* old_engine = child->engine();
    if (Object* old_parent = child->parent_) {
        auto& siblings = old_parent->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), child));
    }
    child->parent_ = this;
    Object& added = *child;
    if (index >= children_.size())
        children_.push_back(std::move(child));
    else
        children_.insert(children_.begin() + static_cast<ptrdiff_t>(index), std::move(child));
    // The old engine matters too: a child moved into a tree without an engine still has to get its
    // onDisable calls.
    if (old_engine || engine())
        refreshLiveness(added);
    return added;
}

// The returned pointer takes over the parent's share, so the object is not freed by the erase;
// dropping the result may free it.
ObjectPtr Object::detach()
{
    if (!parent_)
        return shared_from_this();
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto const& c) { return c.get() == this; });
    ObjectPtr self = std::move(*it);
    siblings.erase(it);
    bool was_in_engine = engine() != nullptr;
    parent_ = nullptr;
    if (was_in_engine)
        refreshLiveness(*this);
    return self;
}

size_t Object::siblingIndex() const
{
    if (!parent_)
        return 0;
    auto const& siblings = parent_->children_;
    return static_cast<size_t>(std::find_if(siblings.begin(), siblings.end(), [this](auto const& c) { return c.get() == this; }) - siblings.begin());
}

// The index applies to the list without this object and is clamped to its end. Moving C to 0 in A,
// B, C gives C, A, B. Order has no part in liveness, so no refresh follows.
void Object::setSiblingIndex(size_t index)
{
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    size_t from = siblingIndex();
    ObjectPtr self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<ptrdiff_t>(from));
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<ptrdiff_t>(index), std::move(self));
}

void Object::setActive(bool active)
{
    if (active_ == active)
        return;
    active_ = active;
    refreshLiveness(*this);
}

// An object marked as destroyed counts as inactive, and so does everything below it.
bool Object::activeInHierarchy() const
{
    for (Object const* o = this; o; o = o->parent_)
        if (!o->active_ || o->destroyed_)
            return false;
    return true;
}

bool Object::live() const
{
    return activeInHierarchy() && engine() != nullptr;
}

Engine* Object::engine() const
{
    Object const* top = this;
    while (top->parent_)
        top = top->parent_;
    return top->engine_;
}

namespace {

// Empty parts are kept, so "a//b" gives "a", "", "b" and "a/" ends in an empty part; the lookups
// treat these as errors. The views point into the given path.
std::vector<std::string_view> splitPath(std::string_view path)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

}

// An empty path means this object. A leading, doubled or trailing slash gives null, as does ".."
// above the top.
Object* Object::find(std::string_view path) const
{
    auto* current = const_cast<Object*>(this);
    if (path.empty())
        return current;
    for (auto part : splitPath(path)) {
        if (part.empty())
            return nullptr;
        current = part == ".." ? current->parent_ : current->child(part);
        if (!current)
            return nullptr;
    }
    return current;
}

// Walks as find does but throws LookupError, naming the part that failed and the object where the
// walk stopped.
Object& Object::require(std::string_view path) const
{
    auto* current = const_cast<Object*>(this);
    if (path.empty())
        return *current;
    for (auto part : splitPath(path)) {
        Object* next = part.empty() ? nullptr : part == ".." ? current->parent_ : current->child(part);
        if (!next)
            throw LookupError("no object \"" + std::string(part) + "\" under \"" + current->describe() + "\" (looking up \"" + std::string(path) + "\" from \"" + describe() + "\")");
        current = next;
    }
    return *current;
}

// Stops below the object that holds the engine, so its name is left out; in a tree without an
// engine the top's name is included.
std::string Object::path() const
{
    std::vector<std::string const*> names;
    for (Object const* o = this; o && !o->engine_; o = o->parent_)
        names.push_back(&o->name_);
    std::string result;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!result.empty())
            result += '/';
        result += **it;
    }
    return result;
}

std::string Object::describe() const
{
    std::string p = path();
    return p.empty() ? std::string("<root>") : p;
}

WorldFrame Object::worldFrame() const
{
    return (parent_ ? parent_->worldFrame() : WorldFrame::canvas()).child(rect_);
}

namespace {

// What placing an object needs of its parent: its size and pivot (the canvas for the top).
struct ParentBox {
    Vec2 size;
    Vec2 pivot;
};

ParentBox parentBox(Object const* parent)
{
    if (!parent)
        return {{kCanvasWidth, kCanvasHeight}, {0, 0}};
    return {parent->size(), parent->rect().pivot};
}

}

Vec2 Object::size() const
{
    // Only stretched anchors depend on the parent; most objects have a fixed size.
    if (rect_.anchor_min == rect_.anchor_max)
        return rect_.size;
    return rect_.resolvedSize(parentBox(parent_).size);
}

// Adds the difference to the stored size, so it also works with stretched anchors, where that size
// is not the resolved one. A stored -20 that resolves to 300 becomes -70 when 250 is asked for.
void Object::setSize(Vec2 size)
{
    rect_.size = rect_.size + (size - this->size());
}

Vec2 Object::localPosition() const
{
    auto parent = parentBox(parent_);
    return rect_.localPosition(parent.size, parent.pivot);
}

void Object::setLocalPosition(Vec2 local)
{
    auto parent = parentBox(parent_);
    rect_.setLocalPosition(local, parent.size, parent.pivot);
}

Rect Object::worldRect() const { return worldFrame().rect(); }
Vec2 Object::worldScale() const { return worldFrame().scale; }

Component& Object::addComponent(std::unique_ptr<Component> component)
{
    if (!component)
        throw std::invalid_argument("addComponent: null component on \"" + describe() + "\"");
    // The owner, the kind bits and the declaration are set before the refresh, which may call
    // onEnable at once.
    component->object_ = this;
    kinds_ |= component->kindBits();
    if (auto* behaviour = component->asBehaviour())
        behaviour->ensureDeclared();
    Component& added = *component;
    components_.push_back(std::move(component));
    if (engine())
        refreshLiveness(*this);
    return added;
}

// The copy has no parent or engine, and no handlers run here. Each copy is entered in the map so
// that references can be redirected afterwards.
ObjectPtr Object::cloneInto(CloneMap& map) const
{
    ObjectPtr copy = create(name_);
    copy->rect_ = rect_;
    copy->active_ = active_;
    map.copies_[this] = copy.get();
    for (auto const& component : components_) {
        auto cloned = component->clone();
        cloned->object_ = copy.get();
        copy->kinds_ |= cloned->kindBits();
        if (auto* behaviour = cloned->asBehaviour())
            behaviour->ensureDeclared();
        copy->components_.push_back(std::move(cloned));
    }
    for (auto const& c : children_) {
        if (c->destroyed_)
            continue;
        ObjectPtr child = c->cloneInto(map);
        child->parent_ = copy.get();
        copy->children_.push_back(std::move(child));
    }
    return copy;
}

namespace {

void remapAll(Object& object, CloneMap const& map)
{
    for (auto const& component : object.components())
        component->remap(map);
    for (auto const& c : object.children())
        remapAll(*c, map);
}

}

// Remapping waits until the whole tree is copied, because a component may refer to an object that
// comes later in the walk.
ObjectPtr Object::clone() const
{
    CloneMap map;
    ObjectPtr copy = cloneInto(map);
    remapAll(*copy, map);
    return copy;
}

Object* CloneMap::copyOf(Object const* original) const
{
    auto it = copies_.find(original);
    return it == copies_.end() ? nullptr : it->second;
}

// References to objects outside the cloned tree, and empty ones, are kept as they are.
ObjectRef CloneMap::map(ObjectRef const& ref) const
{
    if (Object* copy = copyOf(ref.get()))
        return ObjectRef(*copy);
    return ref;
}

Object& instantiate(Object const& source, Object& parent)
{
    return parent.addChild(source.clone());
}

ObjectPtr instantiate(Object const& source)
{
    return source.clone();
}

// The mark is set first, so that a repeated call from a handler returns at once and the refresh
// sees the object as no longer live. Without an engine the object is detached immediately and may
// be gone when this returns.
void destroy(Object& object)
{
    if (object.destroyed_)
        return;
    Engine* engine = object.engine();
    object.destroyed_ = true;
    if (engine) {
        refreshLiveness(object);
        engine->scheduleDestroy(object);
    } else {
        object.detach();
    }
}

// Gives null as soon as the object is marked as destroyed, even if it still exists. The plain
// pointer returned does not keep the object alive.
Object* ObjectRef::get() const
{
    auto locked = ptr_.lock();
    if (!locked || locked->destroyed())
        return nullptr;
    return locked.get();
}

Object& ObjectRef::checked() const
{
    Object* object = get();
    if (!object)
        throw LookupError("object used after it was destroyed");
    return *object;
}

Engine* Component::engine() const
{
    return object_ ? object_->engine() : nullptr;
}

}
