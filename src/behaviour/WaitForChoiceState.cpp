/*
 * Parks an entity on its node until a choice arrives, then leaves by the link that the choice
 * selects. OnStart clears the choice flags, ReceiveChoice sets them and OnUpdate polls them, with
 * one action fired at each end of the wait.
 */
#include "WaitForChoiceState.h"

#include "EntityBehaviour.h"
#include "StateNodeFields.h"

namespace game {

void WaitForChoiceState::Describe(engine::FieldListBuilder<WaitForChoiceState>& fields) {
    DescribeNodeFields(fields);
    fields.Field("_onStartAction", &WaitForChoiceState::_onStartAction)
        .Field("_onEndAction", &WaitForChoiceState::_onEndAction)
        .Field("ID", &WaitForChoiceState::ID);
}

void WaitForChoiceState::CollectActions(std::vector<std::string_view>& actions) const {
    actions.push_back(_onStartAction);
    actions.push_back(_onEndAction);
}

void WaitForChoiceState::CheckSettings(SettingProblems& problems) const {
    // Either link alone is enough, whereas keys listed in RequiredLinks would all be needed.
    if (Link(NodeTransitionType::ChoiceA) == nullptr && Link(NodeTransitionType::ChoiceB) == nullptr) {
        problems.emplace_back("ChildDictionary", "a choice needs a ChoiceA or a ChoiceB link");
    }
}

void WaitForChoiceState::OnStart(EntityBehaviour& entityBehaviour) {
    EntityBehaviourData = entityBehaviour.Data();
    // Clearing here drops a choice that came before this visit started.
    _receivedCommand = false;
    _choiceASelected = false;
    FireAction(entityBehaviour, _onStartAction);
}

void WaitForChoiceState::OnStop(EntityBehaviour& entityBehaviour) { FireAction(entityBehaviour, _onEndAction); }

StateNode* WaitForChoiceState::OnUpdate(EntityBehaviour&) {
    if (!_receivedCommand) {
        return this;
    }
    StateNode* next = Link(_choiceASelected ? NodeTransitionType::ChoiceA : NodeTransitionType::ChoiceB);
    // With only ChoiceA linked, a B choice keeps the node waiting, and a later ReceiveChoice can
    // still select A.
    return next != nullptr ? next : this;
}

} // namespace game
