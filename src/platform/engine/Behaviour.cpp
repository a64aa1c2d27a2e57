/*
 * Gives behaviours handlers and fields that are found by name, and builds behaviours from
 * registered type names. A behaviour declares its fields once, as pointers to its own members, and
 * remap later uses those pointers to redirect object references. The registry keeps a factory and
 * one declared prototype per type. For a call, resolveHandler picks the behaviour and invoke runs
 * its handler.
 */
#include "platform/engine/Behaviour.h"

#include <charconv>
#include <stdexcept>

#include "platform/engine/Liveness.h"

namespace qm {

int HandlerCall::intArg(int fallback) const
{
    std::string_view s = arg;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    // from_chars accepts neither leading blanks nor a plus sign, so both are removed first: " +12
    // " gives 12.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be a number that fits an int; "12x", "" and "99999999999" all give the
    // fallback.
    if (s.empty() || error != std::errc() || end != s.data() + s.size())
        return fallback;
    return value;
}

void Behaviour::setEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // The new state is stored before this, so the refresh can see it. Without an engine only the
    // flag changes.
    if (engine())
        refreshLiveness(object());
}

bool Behaviour::invoke(std::string_view name, HandlerCall const& call)
{
    auto it = handlers_.find(name);
    if (it == handlers_.end())
        return false;
    // Keep the handler alive even if it replaces itself while running.
    Handler handler = it->second;
    handler(call);
    return true;
}

void Behaviour::ensureDeclared()
{
    if (declared_)
        return;
    // Set before declare(), so a nested call returns at once and the reference lists are not
    // filled twice.
    declared_ = true;
    declare();
}

// The map keeps the address of the target, which must stay in place as long as the behaviour uses
// it. A name used again replaces its entry.
void Behaviour::field(std::string name, bool& target) { fields_[std::move(name)] = {Field::Kind::Bool, &target}; }
void Behaviour::field(std::string name, int& target) { fields_[std::move(name)] = {Field::Kind::Int, &target}; }
void Behaviour::field(std::string name, float& target) { fields_[std::move(name)] = {Field::Kind::Float, &target}; }
void Behaviour::field(std::string name, std::string& target) { fields_[std::move(name)] = {Field::Kind::String, &target}; }
void Behaviour::field(std::string name, ObjectPtr& target) { fields_[std::move(name)] = {Field::Kind::Template, &target}; }

void Behaviour::field(std::string name, ObjectRef& target)
{
    fields_[std::move(name)] = {Field::Kind::Object, &target};
    // Listed a second time so that remap can go straight to the references.
    object_fields_.push_back(&target);
}

void Behaviour::field(std::string name, std::vector<ObjectRef>& target)
{
    fields_[std::move(name)] = {Field::Kind::ObjectList, &target};
    object_list_fields_.push_back(&target);
}

// Needs the declaration to have run, since the lists are empty before it. Template fields are not
// in them and keep their value.
void Behaviour::remap(CloneMap const& map)
{
    for (ObjectRef* ref : object_fields_)
        *ref = map.map(*ref);
    for (std::vector<ObjectRef>* list : object_list_fields_)
        for (ObjectRef& ref : *list)
            ref = map.map(ref);
}

void BehaviourRegistry::add(std::string name, Factory factory)
{
    if (!factory)
        throw std::invalid_argument("behaviour type \"" + name + "\" has no factory");
    auto prototype = factory();
    if (!prototype)
        throw std::invalid_argument("behaviour type \"" + name + "\" builds nothing");
    // The prototype is built and declared before the map changes, so a throw up to here leaves an
    // earlier type of the same name in place.
    prototype->ensureDeclared();
    types_[std::move(name)] = Type{std::move(factory), std::move(prototype)};
}

std::unique_ptr<Behaviour> BehaviourRegistry::create(std::string_view name) const
{
    auto it = types_.find(name);
    if (it == types_.end())
        return nullptr;
    // The new behaviour is not declared yet, unlike the prototype.
    return it->second.factory();
}

Behaviour const* BehaviourRegistry::prototype(std::string_view name) const
{
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.prototype.get();
}

std::vector<std::string> BehaviourRegistry::names() const
{
    std::vector<std::string> names;
    for (auto const& [name, type] : types_)
        names.push_back(name);
    return names;
}

// The nearest object wins, starting with the sender itself; within one object it is the first
// component that has the handler. The handler is found here but not run.
Behaviour* resolveHandler(Object& sender, std::string_view name)
{
    for (Object* o = &sender; o; o = o->parent())
        for (auto const& component : o->components())
            if (auto* behaviour = component->asBehaviour(); behaviour && behaviour->hasHandler(name))
                return behaviour;
    return nullptr;
}

}
