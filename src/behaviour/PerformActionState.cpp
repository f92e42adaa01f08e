/*
 * Performs a named action on a timer. Two flags carry the cycle through OnUpdate: the action is
 * running, the pause is running, or the next action may start, and one update handles just one of
 * these. The StateDuration link is looked at afterwards, on a clock of its own that covers the
 * whole visit.
 */
#include "PerformActionState.h"

#include "EntityBehaviour.h"
#include "StateNodeFields.h"

#include "common/RandomExtension.h"

namespace game {

void PerformActionState::Describe(engine::FieldListBuilder<PerformActionState>& fields) {
    DescribeNodeFields(fields);
    fields.Field("_onStartAction", &PerformActionState::_onStartAction)
        .Field("_onEndAction", &PerformActionState::_onEndAction)
        .Field("_eventPerformanceMode", &PerformActionState::_eventPerformanceMode)
        .Field("_actionName", &PerformActionState::_actionName)
        .Field("_actionDelayRange", &PerformActionState::_actionDelayRange)
        .Field("_numberOfActionsToPerform", &PerformActionState::_numberOfActionsToPerform)
        .Field("_actionDuration", &PerformActionState::_actionDuration)
        .Field("_stateDurationRange", &PerformActionState::_stateDurationRange);
}

void PerformActionState::CollectActions(std::vector<std::string_view>& actions) const {
    actions.push_back(_onStartAction);
    actions.push_back(_onEndAction);
    actions.push_back(_actionName);
}

void PerformActionState::CheckSettings(SettingProblems& problems) const {
    CheckRange(problems, "_actionDelayRange", _actionDelayRange);
    CheckRange(problems, "_stateDurationRange", _stateDurationRange);
    CheckNotNegative(problems, "_actionDuration", _actionDuration);
    if (_numberOfActionsToPerform < 1) {
        problems.emplace_back("_numberOfActionsToPerform", "must be at least 1");
    }
    // A single action with neither way out would hold the entity for good.
    if (_eventPerformanceMode == EventPerformance::Single && Link(NodeTransitionType::ActionsFinished) == nullptr &&
        Link(NodeTransitionType::StateDuration) == nullptr) {
        problems.emplace_back("ChildDictionary", "a single action needs an ActionsFinished or a StateDuration link");
    }
}

// A node is used again on later visits, so all counters and timers are reset here. The action is
// allowed from the start, so the first one comes without a pause.
void PerformActionState::OnStart(EntityBehaviour& entityBehaviour) {
    EntityBehaviourData = entityBehaviour.Data();
    _performingAction = false;
    _canPerformAction = true;
    _actionsPerformed = 0;
    _actionTimer = 0.0f;
    _timeSinceLastAction = 0.0f;
    _stateDuration = RandomExtension::RandomValueFromRange(_stateDurationRange);
    _stateTimeElapsed = 0.0f;
    FireAction(entityBehaviour, _onStartAction);
}

void PerformActionState::OnStop(EntityBehaviour& entityBehaviour) { FireAction(entityBehaviour, _onEndAction); }

// With updates of 0.25 seconds, an action time of 0.5 and a pause of 1, an action fired in update
// 1 is over in update 3, the pause ends in update 7 and update 8 fires again, 1.75 seconds later.
StateNode* PerformActionState::OnUpdate(EntityBehaviour& entityBehaviour) {
    const float seconds = entityBehaviour.UpdateTime();
    StateNode* next = this;
    StateNode* finished = Link(NodeTransitionType::ActionsFinished);
    if (_performingAction) {
        _actionTimer += seconds;
        // The timer is first tested in the update after the action fired, so even a duration of 0
        // lasts one update.
        if (_actionTimer >= _actionDuration) {
            _performingAction = false;
            switch (_eventPerformanceMode) {
            case EventPerformance::FiniteRepeating:
                // Without an ActionsFinished link the node goes on acting beyond its number. With
                // one, it only sets next, so a duration that ends in this same update still takes
                // precedence.
                if (_actionsPerformed >= _numberOfActionsToPerform && finished != nullptr) {
                    next = finished;
                }
                break;
            case EventPerformance::Single:
                if (finished != nullptr) {
                    // Returns at once, so here ActionsFinished wins over a duration ending in the
                    // same update.
                    return finished;
                }
                break;
            case EventPerformance::InfiniteRepeating:
                break;
            }
        }
    } else if (_eventPerformanceMode == EventPerformance::Single && _actionsPerformed > 0) {
        // Its one action is over: only the duration is left to wait for.
    } else if (_canPerformAction) {
        _performingAction = true;
        _canPerformAction = false;
        _actionTimer = 0.0f;
        _nextActionDelay = RandomExtension::RandomValueFromRange(_actionDelayRange);
        _timeSinceLastAction = 0.0f;
        // Only an action that FireAction reports as done is counted; otherwise the running time
        // and the pause still pass before another try.
        if (FireAction(entityBehaviour, _actionName)) {
            ++_actionsPerformed;
        }
    } else {
        _timeSinceLastAction += seconds;
        if (_timeSinceLastAction >= _nextActionDelay) {
            _canPerformAction = true;
        }
    }
    // The visit's time is counted only when this link exists; a node without it has no time limit.
    if (StateNode* timeUp = Link(NodeTransitionType::StateDuration)) {
        _stateTimeElapsed += seconds;
        if (_stateTimeElapsed >= _stateDuration) {
            next = timeUp;
        }
    }
    return next;
}

} // namespace game
