/*
 * Drives an entity along a heading drawn at random. OnStart draws the first heading and its delay;
 * in Randomize mode OnUpdate counts the delay down and draws again, otherwise this node draws no
 * other during the visit. The heading is held in the entity's TargetDirection, where Move reads it
 * after Avoid has run.
 */
#include "WanderState.h"

#include "DrivingStateFields.h"
#include "EntityBehaviour.h"

#include "common/RandomExtension.h"

#include "engine/Random.h"

namespace game {

void WanderState::Describe(engine::FieldListBuilder<WanderState>& fields) {
    DescribeDrivingFields(fields);
    fields.Field("DirectionControlType", &WanderState::DirectionControlType)
        .Field("DirectionChangeDelayRange", &WanderState::DirectionChangeDelayRange);
}

void WanderState::CheckSettings(SettingProblems& problems) const {
    DrivingState::CheckSettings(problems);
    CheckRange(problems, "DirectionChangeDelayRange", DirectionChangeDelayRange);
}

void WanderState::OnStart(EntityBehaviour& entityBehaviour) {
    BasicState::OnStart(entityBehaviour);
    RandomizeDirection(entityBehaviour);
}

void WanderState::RandomizeDirection(EntityBehaviour& entityBehaviour) {
    const float x = engine::Random::Range(-1.0f, 1.0f);
    const float y = engine::Random::Range(-1.0f, 1.0f);
    // Normalising keeps only the direction of the draw: (0.3, 0.4) becomes (0.6, 0.8).
    entityBehaviour.TargetDirection = engine::Vector2(x, y).Normalized();
    _directionChangeDelay = RandomExtension::RandomValueFromRange(DirectionChangeDelayRange);
    _directionChangeTimer = _directionChangeDelay;
}

StateNode* WanderState::OnUpdate(EntityBehaviour& entityBehaviour) {
    if (DirectionControlType == DirectionRandomizationType::Randomize) {
        _directionChangeTimer -= entityBehaviour.UpdateTime();
        // Time past zero is not carried over, because the new delay overwrites the timer. A delay
        // of 0 gives a new heading at each update.
        if (_directionChangeTimer <= 0.0f) {
            RandomizeDirection(entityBehaviour);
        }
    }
    Avoid(entityBehaviour);
    Move(entityBehaviour);
    return Transitions(entityBehaviour);
}

void WanderState::Move(EntityBehaviour& entityBehaviour) {
    RampSpeed(entityBehaviour);
    entityBehaviour.TurnTowards(entityBehaviour.TargetDirection);
    entityBehaviour.Advance(entityBehaviour.TargetDirection);
}

} // namespace game
