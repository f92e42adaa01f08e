#include "StateConfiguration.h"

#include "engine/Reflect.h"

namespace game {

void StateConfiguration::Describe(engine::FieldListBuilder<StateConfiguration>& fields) {
    fields.Field("_enterClearingFlags", &StateConfiguration::_enterClearingFlags)
        .Field("_animationType", &StateConfiguration::_animationType)
        .Field("_animationDuration", &StateConfiguration::_animationDuration)
        .Field("_addEnterEvent", &StateConfiguration::_addEnterEvent)
        .Field("_stateEnterEvent", &StateConfiguration::_stateEnterEvent)
        .Field("_addRunningEvent", &StateConfiguration::_addRunningEvent)
        .Field("_stateRunningEvent", &StateConfiguration::_stateRunningEvent)
        .Field("_exitClearingFlags", &StateConfiguration::_exitClearingFlags)
        .Field("_addExitEvent", &StateConfiguration::_addExitEvent)
        .Field("_stateExitEvent", &StateConfiguration::_stateExitEvent);
}

void StateConfiguration::EnterState() {
    _currentStatePhase = StatePhaseType::Start;
    ClearPools(_enterClearingFlags);
    _stateEnterEvent.Invoke();
}

void StateConfiguration::RunningState() {
    _currentStatePhase = StatePhaseType::Running;
    _stateRunningEvent.Invoke();
}

void StateConfiguration::ExitState() {
    _currentStatePhase = StatePhaseType::End;
    ClearPools(_exitClearingFlags);
    _stateExitEvent.Invoke();
}

// In this order, by bit: PoolController's ReturnAllDefaultPooledObjects (1),
// ReturnAllPooledObjects (2) and ReturnAllPooledParticleSystems (4). Connected
// when the pool controller exists.
void StateConfiguration::ClearPools(GameStateClearingFlags) {}

} // namespace game
