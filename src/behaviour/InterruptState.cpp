/*
 * Describes an interrupt node's data and fires its named start and end actions when the node
 * starts and stops.
 */
#include "InterruptState.h"

#include "StateNodeFields.h"

namespace game {

void InterruptState::Describe(engine::FieldListBuilder<InterruptState>& fields) {
    DescribeNodeFields(fields);
    fields.Field("_onStartAction", &InterruptState::_onStartAction)
        .Field("_onEndAction", &InterruptState::_onEndAction)
        .Field("ID", &InterruptState::ID);
}

// The views point into this node's strings, so they must not outlive it; empty names are passed on
// too.
void InterruptState::CollectActions(std::vector<std::string_view>& actions) const {
    actions.push_back(_onStartAction);
    actions.push_back(_onEndAction);
}

void InterruptState::OnStart(EntityBehaviour& entityBehaviour) { FireAction(entityBehaviour, _onStartAction); }
void InterruptState::OnStop(EntityBehaviour& entityBehaviour) { FireAction(entityBehaviour, _onEndAction); }

} // namespace game
