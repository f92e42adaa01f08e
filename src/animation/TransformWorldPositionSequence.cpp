/*
 * Builds one chain out of all the waypoints, then waits for its length and hands over to the next
 * step. Length and Animation must leave out the same waypoints, or the wait and the chain would
 * end at different times.
 */
#include "TransformWorldPositionSequence.h"

#include "engine/Reflect.h"

namespace game {

void TransformWorldPositionSequence::Describe(engine::TypeBuilder<TransformWorldPositionSequence>& type) {
    using C = TransformWorldPositionSequence;
    type.Field("_worldPositionData", &C::_worldPositionData);
}
ENGINE_DEFINE_TYPE(TransformWorldPositionSequence)

void WorldPositionData::Describe(engine::FieldListBuilder<WorldPositionData>& type) {
    type.Field("Position", &WorldPositionData::Position)
        .Field("DelayUntilStart", &WorldPositionData::DelayUntilStart)
        .Field("Duration", &WorldPositionData::Duration)
        .Field("EaseType", &WorldPositionData::EaseType);
}

float TransformWorldPositionSequence::Length() const {
    float length = 0.0f;
    for (const WorldPositionData& waypoint : _worldPositionData) {
        if (waypoint.Position.Get() != nullptr) {
            // The delays and moves run one after the other, so they add up: waypoints of 0.5 + 1
            // and 0 + 2 seconds give 3.5.
            length += waypoint.DelayUntilStart + waypoint.Duration;
        }
    }
    return length;
}

// Waypoints are read as the path starts, so moving a marker moves later passes.
engine::Routine TransformWorldPositionSequence::Animation() {
    if (engine::Transform* target = Target()) {
        engine::Sequence& sequence = NewSequence();
        for (const WorldPositionData& waypoint : _worldPositionData) {
            const engine::Transform* point = waypoint.Position.Get();
            if (point == nullptr) {
                continue;
            }
            sequence.AppendInterval(waypoint.DelayUntilStart)
                .Append(engine::Tween::Move(*target, point->LocalPosition(), waypoint.Duration).SetEase(waypoint.EaseType));
        }
    }
    // Waited for even when there is no target, so the animator still moves on after the usual
    // time.
    co_await WaitFor(Length());
    Next();
}

} // namespace game
