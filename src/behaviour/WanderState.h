#pragma once
// Drives in a random direction, drawn afresh after a random delay when the
// node randomises, steering round obstacles when it avoids them.

#include "DrivingState.h"

#include "engine/Vector.h"

namespace game {

class WanderState final : public NodeKind<WanderState, DrivingState> {
public:
    enum class DirectionRandomizationType { None = 0, Randomize = 1 };

    DirectionRandomizationType DirectionControlType = DirectionRandomizationType::None;
    engine::Vector2 DirectionChangeDelayRange{0.0f, 10.0f};

    const char* KindName() const override { return "WanderState"; }
    void OnStart(EntityBehaviour& entityBehaviour) override;
    StateNode* OnUpdate(EntityBehaviour& entityBehaviour) override;
    void CheckSettings(SettingProblems& problems) const override;

    void RandomizeDirection(EntityBehaviour& entityBehaviour);
    void Move(EntityBehaviour& entityBehaviour);

    static void Describe(engine::FieldListBuilder<WanderState>& fields);

private:
    float _directionChangeDelay = 0.0f;
    float _directionChangeTimer = 0.0f;
};

} // namespace game
