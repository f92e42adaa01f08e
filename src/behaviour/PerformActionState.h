#pragma once
// Has the entity do a named action: just once, so many times, or over and
// over, with a random pause between actions; each action counts as running
// for a set time. It leaves by ActionsFinished when its actions are done, or
// by StateDuration when its time is up.
//
// Between two actions lie the action's time, the drawn pause, then one
// update. A single action that has no ActionsFinished link leaves by its
// duration once the action is over (the data checks refuse a single-action
// node with neither link).

#include "StateNode.h"

#include "engine/Vector.h"

#include <array>
#include <cstdint>
#include <string>

namespace game {

class PerformActionState final : public NodeKind<PerformActionState> {
public:
    enum class EventPerformance { Single = 0, FiniteRepeating = 1, InfiniteRepeating = 2 };

    static constexpr std::array<NodeTransitionType, 2> kLinkKeys{NodeTransitionType::StateDuration,
                                                                 NodeTransitionType::ActionsFinished};

    PerformActionState() : NodeKind(kLinkKeys) {}

    const char* KindName() const override { return "PerformActionState"; }
    std::span<const NodeTransitionType> LinkKeys() const override { return kLinkKeys; }
    void CollectActions(std::vector<std::string_view>& actions) const override;
    void OnStart(EntityBehaviour& entityBehaviour) override;
    void OnStop(EntityBehaviour& entityBehaviour) override;
    StateNode* OnUpdate(EntityBehaviour& entityBehaviour) override;
    void CheckSettings(SettingProblems& problems) const override;

    EventPerformance Mode() const { return _eventPerformanceMode; }
    int ActionsPerformed() const { return _actionsPerformed; }
    bool PerformingAction() const { return _performingAction; }
    int NumberOfActionsToPerform() const { return _numberOfActionsToPerform; }
    float ActionDuration() const { return _actionDuration; }
    engine::Vector2 ActionDelayRange() const { return _actionDelayRange; }
    engine::Vector2 StateDurationRange() const { return _stateDurationRange; }

    static void Describe(engine::FieldListBuilder<PerformActionState>& fields);

private:
    float _stateDuration = 0.0f;
    float _stateTimeElapsed = 0.0f;
    bool _performingAction = false;
    bool _canPerformAction = true;
    std::int32_t _actionsPerformed = 0;
    std::string _onStartAction;
    std::string _onEndAction;
    EventPerformance _eventPerformanceMode = EventPerformance::Single;
    std::string _actionName;
    engine::Vector2 _actionDelayRange{0.0f, 10.0f};
    std::int32_t _numberOfActionsToPerform = 1;
    float _actionDuration = 0.0f;
    float _actionTimer = 0.0f;
    float _nextActionDelay = 0.0f;
    float _timeSinceLastAction = 0.0f;
    engine::Vector2 _stateDurationRange{0.0f, 10.0f};
};

} // namespace game
