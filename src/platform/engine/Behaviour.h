#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace qm {

// What a named handler is called with: the object whose button, toggle or field fired, the
// argument written in the binding ("onClick": {"handler": "tapItem", "arg": "2"}) and, for
// toggles, the new state.
struct HandlerCall {
    Object* sender = nullptr;
    std::string arg;
    bool value = false;

    // The argument as a decimal integer; `fallback` when it is not one.
    int intArg(int fallback = 0) const;
};

using Handler = std::function<void(HandlerCall const&)>;

// Game code attached to an object: screens, pop-ups, tiles. Subclasses override `start`
// (before the first update), `update`, `onEnable` and `onDisable`, and register in `declare`
// the handlers that layouts bind by name and the fields that layouts may set.
//
// `declare` runs once on every instance, copies included (a copy is made with the copy
// constructor, then declares its own handlers, which capture the copy). It must do nothing
// else: the registry declares one instance of each type up front to learn the names.
class Behaviour : public Component {
public:
    virtual void declare() {}
    virtual void start() {}
    Behaviour* asBehaviour() override { return this; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    bool hasHandler(std::string_view name) const { return handlers_.count(name) != 0; }
    // Calls the handler; false when this behaviour has none of that name.
    bool invoke(std::string_view name, HandlerCall const& call);

    // A field a layout can set: "behaviour": {"type": "U1", "pair": 2, "newsListObj": "News"}.
    // The layout reader writes the value into `target`, which points at a member of this
    // behaviour of the type `kind` names.
    struct Field {
        enum class Kind { Bool, Int, Float, String, Object, ObjectList, Template };
        Kind kind;
        void* target;
    };
    std::map<std::string, Field, std::less<>> const& fields() const { return fields_; }

    void remap(CloneMap const& map) override;

protected:
    Behaviour() = default;
    // Copies the state a subclass keeps; handler and field tables are rebuilt by `declare`.
    Behaviour(Behaviour const& other) : Component(other), enabled_(other.enabled_) {}

    // handle("goU2_1", [this] { goU2_1(); }) or handle("tapItem", [this](HandlerCall const& c) {...})
    template <class F>
    void handle(std::string name, F&& f)
    {
        if constexpr (std::is_invocable_v<F>)
            handlers_[std::move(name)] = [g = std::forward<F>(f)](HandlerCall const&) { g(); };
        else
            handlers_[std::move(name)] = Handler(std::forward<F>(f));
    }

    void field(std::string name, bool& target);
    void field(std::string name, int& target);
    void field(std::string name, float& target);
    void field(std::string name, std::string& target);
    // A path relative to this behaviour's object, resolved when the layout is built.
    void field(std::string name, ObjectRef& target);
    // A list of such paths: "enObjs": ["En", "Title/En"].
    void field(std::string name, std::vector<ObjectRef>& target);
    // A layout file name; the field receives the built template (not in any tree).
    void field(std::string name, ObjectPtr& target);

private:
    friend class Object;
    friend class BehaviourRegistry;
    void ensureDeclared();

    std::map<std::string, Handler, std::less<>> handlers_;
    std::map<std::string, Field, std::less<>> fields_;
    std::vector<ObjectRef*> object_fields_;
    std::vector<std::vector<ObjectRef>*> object_list_fields_;
    bool enabled_ = true;
    bool started_ = false;
    bool declared_ = false;
    friend class Engine;
};

// Typed helper: `class U1 : public BehaviourOf<U1> { static constexpr std::string_view
// kTypeName = "U1"; ... }`; copies are made by the copy constructor.
template <class Derived>
class BehaviourOf : public Behaviour {
public:
    std::string_view typeName() const override { return Derived::kTypeName; }
    std::unique_ptr<Component> clone() const override
    {
        return std::make_unique<Derived>(static_cast<Derived const&>(*this));
    }
};

// Behaviour types by the name layouts use ("behaviour": "U1").
class BehaviourRegistry {
public:
    using Factory = std::function<std::unique_ptr<Behaviour>()>;

    template <class T>
    void add(std::string name)
    {
        add(std::move(name), [] { return std::make_unique<T>(); });
    }
    void add(std::string name, Factory factory);

    bool has(std::string_view name) const { return types_.count(name) != 0; }
    std::unique_ptr<Behaviour> create(std::string_view name) const;
    // The handlers and fields a type declares (from the instance built at registration).
    Behaviour const* prototype(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    struct Type {
        Factory factory;
        std::unique_ptr<Behaviour> prototype;
    };
    std::map<std::string, Type, std::less<>> types_;
};

// The handler `name` as a tap on `sender` resolves it: the nearest behaviour on the sender or
// an ancestor that registered it. Null when there is none.
Behaviour* resolveHandler(Object& sender, std::string_view name);

}
