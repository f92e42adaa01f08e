/*
 * Steers an entity towards its target and decides what happens when it gets there. OnStart settles
 * the offset and the wave's starting moment and side; each OnUpdate then writes the heading to the
 * entity's TargetDirection, lets Avoid work on it, has Move act on it, and asks for the
 * transitions last. Without a live target the heading is not refreshed, but Move still runs.
 */
#include "FollowState.h"

#include "DrivingStateFields.h"
#include "EntityBehaviour.h"

#include "common/RandomExtension.h"

#include "engine/MathUtil.h"
#include "engine/Quaternion.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/physics/Physics.h"

#include <cmath>

namespace game {

namespace {

// Drops z, so headings and distances are measured in the x-y plane.
engine::Vector2 Flat(const engine::Vector3& v) { return {v.x, v.y}; }

} // namespace

void FollowState::Describe(engine::FieldListBuilder<FollowState>& fields) {
    DescribeDrivingFields(fields);
    fields.Field("FollowTargetType", &FollowState::FollowTargetType)
        .Field("FollowDistanceRange", &FollowState::FollowDistanceRange)
        .Field("FollowTargetPosition", &FollowState::FollowTargetPosition)
        .Field("OnArrivalType", &FollowState::OnArrivalType)
        .Field("ArrivalDistance", &FollowState::ArrivalDistance)
        .Field("MoveType", &FollowState::MoveType)
        .Field("Frequency", &FollowState::Frequency)
        .Field("FollowDistanceRangeColor", &FollowState::FollowDistanceRangeColor)
        .Field("FollowPositionColor", &FollowState::FollowPositionColor);
}

// Frequency may be zero or negative: zero makes the wave vanish, and a negative value only mirrors
// it.
void FollowState::CheckSettings(SettingProblems& problems) const {
    DrivingState::CheckSettings(problems);
    CheckRange(problems, "FollowDistanceRange", FollowDistanceRange);
    CheckNotNegative(problems, "ArrivalDistance", ArrivalDistance);
    if (!std::isfinite(Frequency)) {
        problems.emplace_back("Frequency", "must be a number");
    }
}

// The random point supplies only a direction; its length is replaced by the drawn offset. With an
// offset of 4, the point (0.3, -0.4) becomes (0.6, -0.8) and then (2.4, -3.2).
void FollowState::CalculateFollowOffset() {
    FollowTargetOffset = RandomExtension::RandomValueFromRange(FollowDistanceRange);
    const float x = engine::Random::Range(-1.0f, 1.0f);
    const float y = engine::Random::Range(-1.0f, 1.0f);
    FollowTargetPosition = engine::Vector2(x, y).Normalized() * FollowTargetOffset;
}

void FollowState::OnStart(EntityBehaviour& entityBehaviour) {
    BasicState::OnStart(entityBehaviour);
    // A static offset of practically zero counts as not set, so it is drawn here and kept for
    // later visits. To head for the target itself, the distance range must be 0 to 0 as well.
    if (FollowTargetType == FollowTargetCalculation::Recalculate ||
        FollowTargetPosition.SqrMagnitude() < 1e-10f) {
        CalculateFollowOffset();
    }
    _movementDirection = entityBehaviour.TargetDirection;
    // Holds the moment the visit began, not a span; Move subtracts it from the current time, so
    // each visit's wave starts at sin(0) = 0.
    _timeSinceEntityActivated = engine::Time::Now();
    _waveRandomDirection = RandomExtension::WeightedBool(0.5f) ? 1 : -1;
}

StateNode* FollowState::OnUpdate(EntityBehaviour& entityBehaviour) {
    if (const engine::Transform* target = entityBehaviour.LiveTarget()) {
        // With the target at (5, 2), the entity at (1, 2) and an offset of (0, 3), this is (4, 3),
        // a heading of (0.8, 0.6).
        const engine::Vector2 toTarget = Flat(target->Position()) -
                                         Flat(entityBehaviour.GetTransform().Position()) + FollowTargetPosition;
        entityBehaviour.TargetDirection = toTarget.Normalized();
        Avoid(entityBehaviour);
    }
    Move(entityBehaviour);
    return Transitions(entityBehaviour);
}

void FollowState::Move(EntityBehaviour& entityBehaviour) {
    engine::Transform& transform = entityBehaviour.GetTransform();
    const engine::Vector2 position = Flat(transform.Position());
    engine::Vector2 direction = entityBehaviour.TargetDirection;
    if (OnArrivalType != ArrivalType::Move) {
        const engine::Transform* target = entityBehaviour.LiveTarget();
        const engine::Vector2 goal = Flat(entityBehaviour.TargetPoint());
        if (target == nullptr) {
            direction = (goal - position).Normalized();
        }
        // The test is strict, so an ArrivalDistance of 0 never counts as arrived. It is made anew
        // at every update: an entity that stopped sets off again once the goal is farther away.
        if (engine::Vector2::Distance(position, goal) < ArrivalDistance) {
            entityBehaviour.StopBody();
            if (OnArrivalType == ArrivalType::Destroy) {
                entityBehaviour.ReturnToPool();
            }
            return;
        }
    }
    RampSpeed(entityBehaviour);

    const game::EntityBehaviourData::EntityRotationBehaviour rotation =
        EntityBehaviourData != nullptr ? EntityBehaviourData->RotationBehaviour
                                       : game::EntityBehaviourData::EntityRotationBehaviour::NoRotation;
    if (MoveType == MovementType::MoveTo) {
        entityBehaviour.TurnTowards(direction);
        entityBehaviour.Advance(direction);
        return;
    }
    const double elapsed = engine::Time::Now() - _timeSinceEntityActivated;
    const float wave = static_cast<float>(std::sin(elapsed * Frequency));
    // The swing is along the world's y axis, not across the heading. For direction (1, 0), side
    // -1, Frequency 2 and 0.25 seconds, the wave is sin(0.5) = 0.479, giving (1, -0.479) and,
    // normalized, about (0.90, -0.43).
    const engine::Vector2 signedWave =
        (direction + engine::Vector2(0.0f, 1.0f) * (static_cast<float>(_waveRandomDirection) * wave)).Normalized();
    entityBehaviour.TurnTowards(direction);
    if (entityBehaviour.MovesRigidbody()) {
        entityBehaviour.Advance(signedWave);
    } else {
        // Moving the transform, the wave keeps one side.
        entityBehaviour.Advance((direction + engine::Vector2(0.0f, 1.0f) * wave).Normalized());
    }
    // A heading straight along y can be cancelled by the wave, as (0, 1) is at side times wave =
    // -1, which leaves no direction to turn to.
    if (signedWave.SqrMagnitude() < 1e-10f) {
        return;
    }
    const engine::Quaternion along =
        engine::Quaternion::LookRotation(engine::Vector3::Forward(), {signedWave.x, signedWave.y, 0.0f});
    if (rotation == game::EntityBehaviourData::EntityRotationBehaviour::SnapRotationToMatchDirection) {
        transform.SetRotation(along);
    } else if (rotation == game::EntityBehaviourData::EntityRotationBehaviour::RotateOverTime) {
        // The rate acts as the share of the remaining turn made in this update: 15 at 0.02 seconds
        // gives 0.3, and from 1/15 second on the turn is complete at once.
        const float factor = engine::Mathf::Clamp01(
            entityBehaviour.UpdateTime() *
            (EntityBehaviourData != nullptr ? EntityBehaviourData->TurnRateInDegreesPerSecond : 0.0f));
        transform.SetRotation(engine::Quaternion::Lerp(transform.Rotation(), along, factor));
    }
}

} // namespace game
