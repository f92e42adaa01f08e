/*
 * Calls StopBody once per visit, after the base class has started, and gives no movement orders
 * later; updates only ask for a transition.
 */
#include "IdleState.h"

#include "BasicStateFields.h"
#include "EntityBehaviour.h"

namespace game {

void IdleState::Describe(engine::FieldListBuilder<IdleState>& fields) { DescribeBasicFields(fields); }

void IdleState::OnStart(EntityBehaviour& entityBehaviour) {
    BasicState::OnStart(entityBehaviour);
    entityBehaviour.StopBody();
}

StateNode* IdleState::OnUpdate(EntityBehaviour& entityBehaviour) { return Transitions(entityBehaviour); }

} // namespace game
