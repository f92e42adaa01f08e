#pragma once
// A jump target outside code can switch a running graph to at any moment
// (EntityBehaviourStateMachine::CallInterupt). It fires its start and end
// actions in the one update it lasts and goes on by its CommandReceived link.

#include "StateNode.h"

#include <array>
#include <string>

namespace game {

class InterruptState final : public NodeKind<InterruptState> {
public:
    static constexpr std::array<NodeTransitionType, 1> kLinkKeys{NodeTransitionType::CommandReceived};

    InterruptState() : NodeKind(kLinkKeys) {}

    // The name it is called by.
    std::string ID;

    const char* KindName() const override { return "InterruptState"; }
    std::span<const NodeTransitionType> LinkKeys() const override { return kLinkKeys; }
    std::span<const NodeTransitionType> RequiredLinks() const override { return kLinkKeys; }
    void CollectActions(std::vector<std::string_view>& actions) const override;
    void OnStart(EntityBehaviour& entityBehaviour) override;
    void OnStop(EntityBehaviour& entityBehaviour) override;
    StateNode* OnUpdate(EntityBehaviour&) override { return Link(NodeTransitionType::CommandReceived); }

    static void Describe(engine::FieldListBuilder<InterruptState>& fields);

private:
    std::string _onStartAction;
    std::string _onEndAction;
};

} // namespace game
