#pragma once
// Holds the entity until outside code sends a choice under its ID
// (EntityBehaviourStateMachine::SendChoiceToNodes) while it is current; then
// it goes on by ChoiceA or ChoiceB, as chosen, when that link is set.

#include "StateNode.h"

#include <array>
#include <string>

namespace game {

class WaitForChoiceState final : public NodeKind<WaitForChoiceState> {
public:
    static constexpr std::array<NodeTransitionType, 2> kLinkKeys{NodeTransitionType::ChoiceA,
                                                                 NodeTransitionType::ChoiceB};

    WaitForChoiceState() : NodeKind(kLinkKeys) {}

    std::string ID;

    const char* KindName() const override { return "WaitForChoiceState"; }
    std::span<const NodeTransitionType> LinkKeys() const override { return kLinkKeys; }
    void CollectActions(std::vector<std::string_view>& actions) const override;
    void CheckSettings(SettingProblems& problems) const override;
    void OnStart(EntityBehaviour& entityBehaviour) override;
    void OnStop(EntityBehaviour& entityBehaviour) override;
    StateNode* OnUpdate(EntityBehaviour& entityBehaviour) override;

    void ReceiveChoice(bool choiceASelected) {
        _receivedCommand = true;
        _choiceASelected = choiceASelected;
    }

    static void Describe(engine::FieldListBuilder<WaitForChoiceState>& fields);

private:
    std::string _onStartAction;
    std::string _onEndAction;
    bool _receivedCommand = false;
    bool _choiceASelected = false;
};

} // namespace game
