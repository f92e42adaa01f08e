/*
 * Tests on each call whether the tracked transform is near one of the targets, keeping no memory
 * of earlier calls: the answer turns false again once the object moves away.
 */
#include "DynamicTutorialProximity.h"

#include "engine/Reflect.h"

#include <limits>

namespace game {

void DynamicTutorialProximity::Describe(engine::TypeBuilder<DynamicTutorialProximity>& type) {
    using C = DynamicTutorialProximity;
    type.Field("_trackingTransform", &C::_trackingTransform)
        .Field("_possibleTargetTransformList", &C::_possibleTargetTransformList)
        .Field("_distanceThreshold", &C::_distanceThreshold, engine::FieldRange(0, std::numeric_limits<double>::infinity()));
}
ENGINE_DEFINE_TYPE(DynamicTutorialProximity)

bool DynamicTutorialProximity::ConditionMet() {
    const engine::Transform* tracked = _trackingTransform.Get();
    // Nothing to track means the goal is not met, and so does a list with no usable target.
    if (tracked == nullptr) {
        return false;
    }
    const engine::Vector3 at = tracked->Position();
    for (const engine::Ref<engine::Transform>& ref : _possibleTargetTransformList) {
        const engine::Transform* target = ref.Get();
        if (target == nullptr) {
            continue;
        }
        const engine::Vector3 to = target->Position();
        const float dx = to.x - at.x;
        const float dy = to.y - at.y;
        // Comparing squares avoids a square root and includes the edge: with a threshold of 5, an
        // offset of (3, 4) gives 25 <= 25 and counts.
        if (dx * dx + dy * dy <= _distanceThreshold * _distanceThreshold) {
            return true;
        }
    }
    return false;
}

} // namespace game
