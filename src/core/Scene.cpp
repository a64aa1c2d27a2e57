/*
 * Implements the base panel's visibility and opacity operations.
 */
#include "core/Scene.h"

#include "platform/engine/Object.h"
#include "platform/engine/OpacityGroup.h"

namespace qm {

void Scene::Restore()
{
    SetVisible(true);
    // Restore accepts a panel without an opacity group, unlike SetOpacity, which needs one.
    if (auto* group = GetOpacityGroup())
        group->setAlpha(1);
}

OpacityGroup* Scene::GetOpacityGroup() const { return object().get<OpacityGroup>(); }

void Scene::SetOpacity(float value) { object().need<OpacityGroup>().setAlpha(value); }

void Scene::SetVisible(bool visible) { object().setActive(visible); }

}
