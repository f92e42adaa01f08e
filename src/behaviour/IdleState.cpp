#include "IdleState.h"

#include "EntityBehaviour.h"

#include "engine/Reflect.h"

namespace game {

void IdleState::Describe(engine::TypeBuilder<IdleState>&) {}
ENGINE_DEFINE_TYPE(IdleState)

void IdleState::OnStart(EntityBehaviour& entityBehaviour) {
    BasicState::OnStart(entityBehaviour);
    entityBehaviour.StopBody();
}

StateNode* IdleState::OnUpdate(EntityBehaviour& entityBehaviour) { return Transitions(entityBehaviour); }

} // namespace game
