#pragma once
// Holds the entity until outside code sends the command of its ID
// (EntityBehaviourStateMachine::SendCommandToNodes) while it is current;
// then it goes on by its CommandReceived link.

#include "StateNode.h"

#include <array>
#include <string>

namespace game {

class WaitForCommandState final : public NodeKind<WaitForCommandState> {
public:
    static constexpr std::array<NodeTransitionType, 1> kLinkKeys{NodeTransitionType::CommandReceived};

    WaitForCommandState() : NodeKind(kLinkKeys) {}

    std::string ID;

    const char* KindName() const override { return "WaitForCommandState"; }
    std::span<const NodeTransitionType> LinkKeys() const override { return kLinkKeys; }
    std::span<const NodeTransitionType> RequiredLinks() const override { return kLinkKeys; }
    void CollectActions(std::vector<std::string_view>& actions) const override;
    void OnStart(EntityBehaviour& entityBehaviour) override;
    void OnStop(EntityBehaviour& entityBehaviour) override;
    StateNode* OnUpdate(EntityBehaviour& entityBehaviour) override;

    void ReceiveCommand() { _receivedCommand = true; }
    bool ReceivedCommand() const { return _receivedCommand; }

    static void Describe(engine::FieldListBuilder<WaitForCommandState>& fields);

private:
    std::string _onStartAction;
    std::string _onEndAction;
    bool _receivedCommand = false;
};

} // namespace game
