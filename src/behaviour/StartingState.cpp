#include "StartingState.h"

#include "EntityBehaviourStateMachine.h"

#include "engine/Reflect.h"

namespace game {

void StartingState::Describe(engine::TypeBuilder<StartingState>&) {}
ENGINE_DEFINE_TYPE(StartingState)

void StartingState::RelinkNodes(const EntityBehaviourStateMachine& original, EntityBehaviourStateMachine& copy) {
    StateNode::RelinkNodes(original, copy);
    copy.RootNode = this;
}

} // namespace game
