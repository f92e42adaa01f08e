/*
 * Holds an entity on its node until the command flag is set, then follows the CommandReceived
 * link. OnStart clears the flag, ReceiveCommand sets it and OnUpdate polls it, with one action
 * fired on the way in and one on the way out.
 */
#include "WaitForCommandState.h"

#include "EntityBehaviour.h"
#include "StateNodeFields.h"

namespace game {

void WaitForCommandState::Describe(engine::FieldListBuilder<WaitForCommandState>& fields) {
    DescribeNodeFields(fields);
    fields.Field("_onStartAction", &WaitForCommandState::_onStartAction)
        .Field("_onEndAction", &WaitForCommandState::_onEndAction)
        .Field("ID", &WaitForCommandState::ID);
}

void WaitForCommandState::CollectActions(std::vector<std::string_view>& actions) const {
    actions.push_back(_onStartAction);
    actions.push_back(_onEndAction);
}

void WaitForCommandState::OnStart(EntityBehaviour& entityBehaviour) {
    EntityBehaviourData = entityBehaviour.Data();
    // A command set before the first update of a visit is dropped here.
    _receivedCommand = false;
    FireAction(entityBehaviour, _onStartAction);
}

void WaitForCommandState::OnStop(EntityBehaviour& entityBehaviour) { FireAction(entityBehaviour, _onEndAction); }

StateNode* WaitForCommandState::OnUpdate(EntityBehaviour&) {
    StateNode* next = Link(NodeTransitionType::CommandReceived);
    // Without the link the node stays, even after the command.
    return _receivedCommand && next != nullptr ? next : this;
}

} // namespace game
