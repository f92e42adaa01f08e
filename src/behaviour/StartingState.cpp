/*
 * Handles a graph's entry node when the graph is copied: relinking it also makes it the root, so
 * the last one relinked wins.
 */
#include "StartingState.h"

#include "EntityBehaviourStateMachine.h"
#include "StateNodeFields.h"

namespace game {

void StartingState::Describe(engine::FieldListBuilder<StartingState>& fields) { DescribeNodeFields(fields); }

void StartingState::RelinkNodes(const EntityBehaviourStateMachine& original, EntityBehaviourStateMachine& copy) {
    StateNode::RelinkNodes(original, copy);
    copy.RootNode = this;
}

} // namespace game
