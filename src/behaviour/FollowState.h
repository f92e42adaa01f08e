#pragma once
// Drives towards the target, at an offset from it (drawn once, or afresh at
// every visit), straight or in a wave, and on arrival keeps going, holds
// still, or goes back into its pool.

#include "DrivingState.h"

#include "engine/Color.h"
#include "engine/Vector.h"

namespace game {

class FollowState final : public NodeKind<FollowState, DrivingState> {
public:
    enum class FollowTargetCalculation { Static = 0, Recalculate = 1 };
    enum class MovementType { MoveTo = 0, WaveTo = 1 };
    enum class ArrivalType { Move = 0, Stop = 1, Destroy = 2 };

    FollowTargetCalculation FollowTargetType = FollowTargetCalculation::Static;
    engine::Vector2 FollowDistanceRange{0.0f, 10.0f};
    float FollowTargetOffset = 0.0f;
    // Where, relative to the target, the entity heads.
    engine::Vector2 FollowTargetPosition{0.0f, 0.0f};
    ArrivalType OnArrivalType = ArrivalType::Move;
    float ArrivalDistance = 0.1f;
    MovementType MoveType = MovementType::MoveTo;
    // Radians per second of game time.
    float Frequency = 1.0f;
    engine::Color FollowDistanceRangeColor = engine::Color(0.647f, 0.165f, 0.165f, 1.0f);
    engine::Color FollowPositionColor = engine::Color(1.0f, 0.498f, 0.314f, 1.0f);

    const char* KindName() const override { return "FollowState"; }
    void OnStart(EntityBehaviour& entityBehaviour) override;
    StateNode* OnUpdate(EntityBehaviour& entityBehaviour) override;
    void CheckSettings(SettingProblems& problems) const override;

    // Draws the offset's length from the range and its direction at random.
    void CalculateFollowOffset();
    void Move(EntityBehaviour& entityBehaviour);
    int WaveRandomDirection() const { return _waveRandomDirection; }

    static void Describe(engine::FieldListBuilder<FollowState>& fields);

private:
    engine::Vector2 _movementDirection;
    double _timeSinceEntityActivated = 0.0;
    int _waveRandomDirection = 1;
};

} // namespace game
