/*
 * Runs the three phases of one game state. Each phase method records its phase first and fires its
 * designer event last; entering and leaving also return pooled objects in between. The caller
 * decides when each phase runs and does any waiting, since the animation settings are only stored
 * here.
 */
#include "StateConfiguration.h"

#include "services/PoolController.h"

#include "engine/Reflect.h"

namespace game {

void StateConfiguration::Describe(engine::FieldListBuilder<StateConfiguration>& fields) {
    // The current phase is left out because the phase methods set it at run time.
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
    // Pools are cleared before the event, so objects that a listener takes from them for the new
    // state are not swept back.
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

// In this order, by bit: default pools (1), object pools (2), effect pools (4).
// A scene without pools has nothing to clear.
void StateConfiguration::ClearPools(GameStateClearingFlags flags) {
    PoolController* pools = PoolController::Instance();
    if (pools == nullptr) {
        return;
    }
    // Tests one bit at a time, so flags combine: 5 clears default pools (1) and effects (4) but
    // leaves object pools (2) alone.
    const auto has = [flags](GameStateClearingFlags bit) {
        return (static_cast<std::uint32_t>(flags) & static_cast<std::uint32_t>(bit)) != 0;
    };
    if (has(GameStateClearingFlags::ReturnAllPooledDefaultObjects)) {
        pools->ReturnAllDefaultPooledObjects();
    }
    if (has(GameStateClearingFlags::ReturnAllPooledObjects)) {
        pools->ReturnAllPooledObjects();
    }
    if (has(GameStateClearingFlags::ReturnAllPooledEffects)) {
        pools->ReturnAllPooledParticleSystems();
    }
}

} // namespace game
