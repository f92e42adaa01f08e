/*
 * Steers an entity straight away from its live target. Each update with a target rewrites the
 * entity's TargetDirection before Avoid runs; Move then drives, and Transitions picks the next
 * node.
 */
#include "RetreatState.h"

#include "DrivingStateFields.h"
#include "EntityBehaviour.h"

namespace game {

namespace {

engine::Vector2 Flat(const engine::Vector3& v) { return {v.x, v.y}; }

} // namespace

void RetreatState::Describe(engine::FieldListBuilder<RetreatState>& fields) { DescribeDrivingFields(fields); }

StateNode* RetreatState::OnUpdate(EntityBehaviour& entityBehaviour) {
    if (const engine::Transform* target = entityBehaviour.LiveTarget()) {
        // Own position minus the target's points away from it: at (3, 0) with the target at (1, 0)
        // this gives (1, 0).
        entityBehaviour.TargetDirection =
            (Flat(entityBehaviour.GetTransform().Position()) - Flat(target->Position())).Normalized();
        Avoid(entityBehaviour);
    }
    Move(entityBehaviour);
    return Transitions(entityBehaviour);
}

void RetreatState::Move(EntityBehaviour& entityBehaviour) {
    engine::Vector2 direction = entityBehaviour.TargetDirection;
    if (entityBehaviour.LiveTarget() == nullptr) {
        direction = (Flat(entityBehaviour.TargetPosition) - Flat(entityBehaviour.GetTransform().Position())).Normalized();
    }
    RampSpeed(entityBehaviour);
    entityBehaviour.TurnTowards(direction);
    entityBehaviour.Advance(direction);
}

} // namespace game
