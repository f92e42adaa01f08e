#pragma once
// Drives away from the target transform; without one it heads for the
// target point instead.

#include "DrivingState.h"

namespace game {

class RetreatState final : public NodeKind<RetreatState, DrivingState> {
public:
    const char* KindName() const override { return "RetreatState"; }
    StateNode* OnUpdate(EntityBehaviour& entityBehaviour) override;
    void Move(EntityBehaviour& entityBehaviour);

    static void Describe(engine::FieldListBuilder<RetreatState>& fields);
};

} // namespace game
