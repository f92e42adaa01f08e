#pragma once
// Drives away from the target transform; without one it heads for the
// target point instead.

#include "DrivingState.h"

namespace game {

class RetreatState final : public NodeKind<RetreatState, DrivingState> {
    ENGINE_TYPE(RetreatState, DrivingState)
public:
    StateNode* OnUpdate(EntityBehaviour& entityBehaviour) override;
    void Move(EntityBehaviour& entityBehaviour);
};

} // namespace game
