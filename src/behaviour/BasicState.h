#pragma once
// The common ground of the moving nodes (idle, follow, wander, retreat): the
// timers and named actions of a visit, and the transitions they share, by the
// distance to the target and by the time spent in the node.
//
// The target counts as seen while the entity has a live target transform
// (nothing else senses targets), so OutsideMaximumDistance is taken only
// then; a target that is lost takes TargetLost.

#include "StateNode.h"

#include "engine/Color.h"
#include "engine/Vector.h"

#include <array>
#include <string>

namespace game {

class BasicState : public StateNode {
public:
    static constexpr std::array<NodeTransitionType, 4> kLinkKeys{
        NodeTransitionType::WithinMinimumDistance, NodeTransitionType::OutsideMaximumDistance,
        NodeTransitionType::StateDuration, NodeTransitionType::TargetLost};

    std::span<const NodeTransitionType> LinkKeys() const override { return kLinkKeys; }
    void CollectActions(std::vector<std::string_view>& actions) const override;
    void CheckSettings(SettingProblems& problems) const override;

    void OnStart(EntityBehaviour& entityBehaviour) override;
    void OnStop(EntityBehaviour& entityBehaviour) override;

    float StateDurationDrawn() const { return _stateDuration; }
    float StateTimeElapsed() const { return _stateTimeElapsed; }
    float CloserThreshold() const { return _closerThreshold; }
    float FurtherThreshold() const { return _furtherThreshold; }
    engine::Vector2 StateDurationRange() const { return _stateDurationRange; }

protected:
    BasicState() : StateNode(kLinkKeys) {}

    // The shared transitions, after the node's own work; each later rule
    // wins over an earlier one.
    StateNode* Transitions(EntityBehaviour& entityBehaviour);

    template <class Node> static void DescribeBasicFields(engine::FieldListBuilder<Node>& fields);

    bool _targetIsVisible = false;
    float _stateDuration = 0.0f;
    float _stateTimeElapsed = 0.0f;
    std::string _onStartAction;
    std::string _onEndAction;
    float _closerThreshold = 0.0f;
    float _furtherThreshold = 0.0f;
    engine::Vector2 _stateDurationRange{0.0f, 10.0f};
    // Editor drawing.
    engine::Color MinimumTargetDistanceColor = engine::Color(0.678f, 1.0f, 0.184f, 1.0f);
    engine::Color MaximumTargetDistanceColor = engine::Color(0.0f, 1.0f, 0.0f, 1.0f);
    float _timeSinceLastTargetCheck = 0.0f;
};

} // namespace game
