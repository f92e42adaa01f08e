#pragma once
// The game's global state: not playing (the menus), playing, or over. Every
// change runs the old state's exit phase at once, then a transition routine
// for the new state: its enter phase (before SetGameState returns), an
// optional wait for an entry animation, and its running phase. The pause
// screen may not open while a transition waits. Entering the playing state
// starts a new game: player, starting light, score, play time and the spawn
// directors' counters are reset.
//
// It also drives the world spawn directors each frame during play, and gives
// the arena the GamePlaying() test its moving parts check every frame.

#include "StateConfiguration.h"

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "engine/ui/Canvas.h"

#include <cstdint>

namespace game {

class WorldController : public engine::Component {
    ENGINE_TYPE(WorldController, engine::Component)
public:
    enum class GameStateType { GameNotPlaying = 0, GamePlaying = 1, GameOver = 2 };

    static WorldController* Instance() { return _instance.Get(); }

    // Enters the playing state unless already there.
    void StartGame();
    // Enters the game-over state unless already there.
    void GameOver();
    // Enters the not-playing state, leaving and re-entering it if already there.
    void ClearGame();
    void SetGameState(GameStateType nextGameState);
    // Ends a WaitForCall wait; wired in the scene to the end of an entry animation.
    void AnimationFinished();

    // The game screen is on top and a game is being played: false under the
    // pause, tutorial and every other screen, which is how the arena freezes.
    bool GamePlaying() const;
    // The tutorial screen is on top of a game being played.
    bool GameTutorial() const;
    // Whether the state machine lets the pause screen open: false from the start
    // of a transition until its running phase.
    bool PauseEnabled() const { return _pauseEnabled; }

    GameStateType PreviousGameState() const { return _previousGameState; }
    GameStateType CurrentGameState() const { return _currentGameState; }
    engine::Transform* WorldTransform() const { return _worldTransform.Get(); }
    engine::RectTransform* WorldCanvasRectTransform() const { return _worldCanvasRectTransform.Get(); }
    engine::ui::Canvas* WorldCanvas() const { return _worldCanvas.Get(); }
    engine::RectTransform* PoolWorldUIContainerRectTransform() const {
        return _poolWorldUIContainerRectTransform.Get();
    }
    StateConfiguration& GameNotPlayingConfiguration() { return _gameNotPlayingConfiguration; }
    StateConfiguration& GamePlayingConfiguration() { return _gamePlayingConfiguration; }
    StateConfiguration& GameOverConfiguration() { return _gameOverConfiguration; }

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    engine::Routine EnterStateTransition(StateConfiguration& stateConfiguration);
    StateConfiguration* ConfigurationOf(GameStateType state);
    void ResetForNewGame();

    // Connection points to parts of the game built elsewhere; each does nothing
    // until its part exists (see the definitions).
    void SetPause(bool enabled);
    bool ActiveScreenIsGame() const;
    bool ActiveScreenIsTutorial() const;
    bool StartingLightGameReady() const;
    void SetupPlayerBody();
    void SetupStartingLight();
    void ResetPlayer();
    void PlayGameOverSoundEffect();
    void ResetDirectorCounters();
    void SetManualScore();
    void RunSpawnDirectors();
    void BuildDirectorTables();

    static inline engine::Ref<WorldController> _instance;

    engine::Ref<engine::SceneObject> _bladeWarningSign;
    engine::RoutineHandle _stateTransition;
    engine::Ref<engine::Transform> _worldTransform;
    engine::Ref<engine::RectTransform> _worldCanvasRectTransform;
    engine::Ref<engine::ui::Canvas> _worldCanvas;
    engine::Ref<engine::RectTransform> _poolWorldUIContainerRectTransform;
    GameStateType _previousGameState = GameStateType::GameNotPlaying;
    GameStateType _currentGameState = GameStateType::GameNotPlaying;
    bool _animationTriggerReceived = false;
    engine::Event _oneTimeSetupEvent;
    StateConfiguration _gameNotPlayingConfiguration;
    StateConfiguration _gamePlayingConfiguration;
    StateConfiguration _gameOverConfiguration;
    bool _pauseEnabled = false;
    // Counts state changes, so a transition can tell it has been superseded.
    std::uint64_t _transitionSerial = 0;
};

} // namespace game
