/*
 * Brings each component's recorded enabled state into line with whether it is live now. One pass
 * over the tree gathers the components whose record differs, and a second updates the record and
 * calls the handler.
 */
#include "platform/engine/Liveness.h"

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace qm {

namespace {

bool componentLive(Component& component, bool object_live)
{
    if (!object_live)
        return false;
    auto const* behaviour = component.asBehaviour();
    return !behaviour || behaviour->enabled();
}

// The weak pointer lets the second pass notice an object freed by an earlier handler.
struct Change {
    std::weak_ptr<Object> object;
    Component* component;
};

void collect(Object& object, bool parent_live, std::vector<Change>& changed)
{
    bool live = parent_live && object.activeSelf() && !object.destroyed();
    for (auto const& component : object.components())
        if (componentLive(*component, live) != LivenessAccess::enabledCalled(*component))
            changed.push_back({object.weak_from_this(), component.get()});
    for (auto const& child : object.children())
        collect(*child, live, changed);
}

}

void refreshLiveness(Object& top)
{
    // A top without a parent counts as live ground only if it has an engine.
    bool parent_live = top.parent() ? top.parent()->live() : top.engine() != nullptr;
    std::vector<Change> changed;
    collect(top, parent_live, changed);
    for (auto const& change : changed) {
        auto keep = change.object.lock();
        if (!keep)
            continue;
        Component* component = change.component;
        bool live = componentLive(*component, component->object().live());
        if (live == LivenessAccess::enabledCalled(*component))
            continue;
        // Recorded before the handler runs, so a nested refresh started by it does not repeat the
        // call.
        LivenessAccess::setEnabledCalled(*component, live);
        if (live)
            component->onEnable();
        else
            component->onDisable();
    }
}

}
