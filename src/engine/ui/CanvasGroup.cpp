/*
 * Describes the group's fields for reflection and answers, by climbing from an object to the root
 * of its hierarchy, whether the enabled groups on the way let it be interacted with.
 */
#include "CanvasGroup.h"

#include "engine/ui/internal/ComponentCast.h"

#include "engine/Reflect.h"
#include "engine/Transform.h"

namespace engine::ui {

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& type) {
    type.Field("alpha", &CanvasGroup::_alpha)
        .Field("interactable", &CanvasGroup::_interactable)
        .Field("blocksRaycasts", &CanvasGroup::_blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::_ignoreParentGroups);
}
ENGINE_DEFINE_TYPE(CanvasGroup)

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        for (const auto& component : t->Object().Components()) {
            const auto* group = CastTo<CanvasGroup>(component.get());
            if (group == nullptr || !group->IsActiveAndEnabled()) {
                continue;
            }
            // Asked before ignoreParentGroups, so a group that is not interactable refuses even
            // when it ignores the groups above it; those are reached only if it agrees.
            if (!group->_interactable) {
                return false;
            }
            if (group->_ignoreParentGroups) {
                return true;
            }
        }
    }
    return true;
}

} // namespace engine::ui
