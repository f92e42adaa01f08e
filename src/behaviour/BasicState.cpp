/*
 * Handles a visit to a moving node: OnStart resets the timers and fires the start action,
 * Transitions chooses where to go, and OnStop fires the end action. Transitions returns this node
 * when no rule applies. It also advances the elapsed time, so each call counts as one update.
 */
#include "BasicState.h"

#include "BasicStateFields.h"
#include "EntityBehaviour.h"

#include "common/RandomExtension.h"

namespace game {

void BasicState::CollectActions(std::vector<std::string_view>& actions) const {
    actions.push_back(_onStartAction);
    actions.push_back(_onEndAction);
}

void BasicState::CheckSettings(SettingProblems& problems) const {
    CheckRange(problems, "_stateDurationRange", _stateDurationRange);
    CheckNotNegative(problems, "_closerThreshold", _closerThreshold);
    CheckNotNegative(problems, "_furtherThreshold", _furtherThreshold);
}

void BasicState::OnStart(EntityBehaviour& entityBehaviour) {
    EntityBehaviourData = entityBehaviour.Data();
    _targetIsVisible = false;
    _stateTimeElapsed = 0.0f;
    // Without a duration link nothing is drawn, and Transitions does not read the old value.
    if (Link(NodeTransitionType::StateDuration) != nullptr) {
        _stateDuration = RandomExtension::RandomValueFromRange(_stateDurationRange);
    }
    _timeSinceLastTargetCheck = 0.0f;
    FireAction(entityBehaviour, _onStartAction);
}

void BasicState::OnStop(EntityBehaviour& entityBehaviour) { FireAction(entityBehaviour, _onEndAction); }

StateNode* BasicState::Transitions(EntityBehaviour& entityBehaviour) {
    StateNode* next = this;
    if (entityBehaviour.TargetLostThisRun()) {
        if (StateNode* lost = Link(NodeTransitionType::TargetLost)) {
            next = lost;
        }
    }
    _targetIsVisible = entityBehaviour.LiveTarget() != nullptr;
    const engine::Vector3 target = entityBehaviour.TargetPoint();
    const engine::Vector3 position = entityBehaviour.GetTransform().Position();
    // Depth is left out: only x and y count.
    const float distance = engine::Vector2::Distance({position.x, position.y}, {target.x, target.y});
    // Needs no live target, unlike the further rule below; it goes by TargetPoint alone.
    if (StateNode* closer = Link(NodeTransitionType::WithinMinimumDistance); closer != nullptr &&
                                                                            distance <= _closerThreshold) {
        next = closer;
    }
    if (StateNode* further = Link(NodeTransitionType::OutsideMaximumDistance);
        further != nullptr && distance >= _furtherThreshold && _targetIsVisible) {
        next = further;
    }
    // Checked last, so it wins: with a closer threshold of 2, a distance of 1.5 picks the closer
    // link, but once 5 seconds have passed of a drawn 5, the duration link replaces it.
    if (StateNode* timeUp = Link(NodeTransitionType::StateDuration)) {
        _stateTimeElapsed += entityBehaviour.UpdateTime();
        if (_stateTimeElapsed >= _stateDuration) {
            next = timeUp;
        }
    }
    return next;
}

} // namespace game
