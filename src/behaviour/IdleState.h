#pragma once
// Stands still: the rigid body is stopped when the visit starts, and only the
// shared transitions run.

#include "BasicState.h"

namespace game {

class IdleState final : public NodeKind<IdleState, BasicState> {
    ENGINE_TYPE(IdleState, BasicState)
public:
    void OnStart(EntityBehaviour& entityBehaviour) override;
    StateNode* OnUpdate(EntityBehaviour& entityBehaviour) override;
};

} // namespace game
