#pragma once
// How one game state is entered, run and left: which pools to clear on entry
// and on exit, how to wait between entering and running, and the designer's
// events for each phase. Owned by WorldController, one per state.

#include "engine/Event.h"

#include <cstdint>

namespace engine {
template <class T> class FieldListBuilder;
}

namespace game {

class StateConfiguration {
public:
    enum class StatePhaseType { Start = 0, Running = 1, End = 2 };
    // Bits: which pools a phase returns its objects to.
    enum class GameStateClearingFlags : std::uint32_t {
        ReturnAllPooledDefaultObjects = 1,
        ReturnAllPooledObjects = 2,
        ReturnAllPooledEffects = 4,
        ReturnAllObjects = 7,
    };
    enum class GameStateAnimationType { None = 0, TimedAnimation = 1, WaitForCall = 2 };

    StatePhaseType CurrentStatePhase() const { return _currentStatePhase; }
    GameStateClearingFlags EnterClearingFlags() const { return _enterClearingFlags; }
    GameStateAnimationType AnimationType() const { return _animationType; }
    float AnimationDuration() const { return _animationDuration; }
    GameStateClearingFlags ExitClearingFlags() const { return _exitClearingFlags; }

    engine::Event& StateEnterEvent() { return _stateEnterEvent; }
    engine::Event& StateRunningEvent() { return _stateRunningEvent; }
    engine::Event& StateExitEvent() { return _stateExitEvent; }

    // Phase Start: clears the entry pools, then fires the enter event.
    void EnterState();
    // Phase Running: fires the running event.
    void RunningState();
    // Phase End: clears the exit pools, then fires the exit event.
    void ExitState();

    static void Describe(engine::FieldListBuilder<StateConfiguration>& fields);

private:
    static void ClearPools(GameStateClearingFlags flags);

    StatePhaseType _currentStatePhase = StatePhaseType::Start;
    GameStateClearingFlags _enterClearingFlags = GameStateClearingFlags::ReturnAllObjects;
    GameStateAnimationType _animationType = GameStateAnimationType::None;
    float _animationDuration = 0.0f;
    // The _add… toggles only show or hide an event in the editor.
    bool _addEnterEvent = false;
    engine::Event _stateEnterEvent;
    bool _addRunningEvent = false;
    engine::Event _stateRunningEvent;
    GameStateClearingFlags _exitClearingFlags = GameStateClearingFlags::ReturnAllObjects;
    bool _addExitEvent = false;
    engine::Event _stateExitEvent;
};

} // namespace game
