/*
 * Delivers the text refresh in two passes: the tree is walked first to list the receivers, then
 * each is called. An answer can therefore add or remove objects without disturbing the walk.
 */
#include "content/UpdateText.h"

#include "platform/engine/Object.h"

#include <memory>
#include <vector>

namespace qm {
namespace {

struct Receiver {
    // `target` points into a component of this object; locking the pointer before the call shows
    // that the object still exists and keeps it alive meanwhile.
    std::weak_ptr<Object> object;
    UpdateTextTarget* target;
};

void collect(Object& object, std::vector<Receiver>& receivers)
{
    if (!object.activeSelf() || object.destroyed())
        return;
    for (auto const& component : object.components())
        if (auto* target = dynamic_cast<UpdateTextTarget*>(component.get()))
            receivers.push_back({object.weak_from_this(), target});
    for (auto const& child : object.children())
        collect(*child, receivers);
}

}

void broadcastUpdateText(Object& root)
{
    if (!root.activeInHierarchy())
        return;
    std::vector<Receiver> receivers;
    collect(root, receivers);
    for (auto const& receiver : receivers) {
        auto const object = receiver.object.lock();
        if (object && object->activeInHierarchy())
            receiver.target->UpdateText();
    }
}

}
