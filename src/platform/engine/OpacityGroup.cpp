/*
 * Answers opacity and interaction questions by walking from an object up through its parents, so
 * nothing is stored on descendants and a changed group counts from the next call on.
 */
#include "platform/engine/OpacityGroup.h"

#include <algorithm>

#include "platform/engine/Object.h"

namespace qm {

void OpacityGroup::setAlpha(float value)
{
    alpha = std::clamp(value, 0.0f, 1.0f);
}

float effectiveAlpha(Object const& object)
{
    float alpha = 1;
    // Groups of 0.5 on the object and 0.5 on its parent give 0.25; without groups the result stays
    // 1.
    for (Object const* o = &object; o; o = o->parent())
        if (auto* group = o->get<OpacityGroup>())
            alpha *= group->alpha;
    return alpha;
}

bool groupsAllowInteraction(Object const& object)
{
    for (Object const* o = &object; o; o = o->parent())
        if (auto* group = o->get<OpacityGroup>(); group && !group->interactable)
            return false;
    return true;
}

std::string whyNotFullyShown(Object const& object)
{
    for (Object const* o = &object; o; o = o->parent())
        if (auto* group = o->get<OpacityGroup>(); group && group->alpha < 1)
            return "\"" + object.path() + "\" is not fully shown (\"" + o->path() + "\" at opacity "
                + std::to_string(group->alpha) + ")";
    return {};
}

}
