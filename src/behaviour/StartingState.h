#pragma once
// Where a graph begins: it passes on to its Default link in one update. With
// several, the last in the graph's list is the root.

#include "StateNode.h"

#include <array>

namespace game {

class StartingState final : public NodeKind<StartingState> {
public:
    static constexpr std::array<NodeTransitionType, 1> kLinkKeys{NodeTransitionType::Default};

    StartingState() : NodeKind(kLinkKeys) {}

    const char* KindName() const override { return "StartingState"; }
    std::span<const NodeTransitionType> LinkKeys() const override { return kLinkKeys; }
    std::span<const NodeTransitionType> RequiredLinks() const override { return kLinkKeys; }
    void OnStart(EntityBehaviour&) override {}
    void OnStop(EntityBehaviour&) override {}
    StateNode* OnUpdate(EntityBehaviour&) override { return Link(NodeTransitionType::Default); }
    // Also makes this node the copy's root.
    void RelinkNodes(const EntityBehaviourStateMachine& original, EntityBehaviourStateMachine& copy) override;

    static void Describe(engine::FieldListBuilder<StartingState>& fields);
};

} // namespace game
