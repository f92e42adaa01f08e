#pragma once
// Stands still: the rigid body is stopped when the visit starts, and only the
// shared transitions run.

#include "BasicState.h"

namespace game {

class IdleState final : public NodeKind<IdleState, BasicState> {
public:
    const char* KindName() const override { return "IdleState"; }
    void OnStart(EntityBehaviour& entityBehaviour) override;
    StateNode* OnUpdate(EntityBehaviour& entityBehaviour) override;

    static void Describe(engine::FieldListBuilder<IdleState>& fields);
};

} // namespace game
