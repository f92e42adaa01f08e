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

#include "spawning/SpawnController.h"

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "engine/Vector.h"
#include "engine/ui/Canvas.h"

#include <cstdint>
#include <vector>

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

    // World spawn directors (WorldDirectors.cpp). The three directors run each
    // frame of play once the starting light is green, in this order.
    void GlobalWeaponSpawnTimer();
    void GlobalBotSpawnTimer();
    void SpawnBoltCoin();
    // One operation of the weapon or bot table, picked with the directors' own generator.
    void SpawnRandomWeapon();
    void SpawnRandomBot();
    // A free weapon at a random movement point, unless that is too near the player.
    void SpawnAxe();
    void SpawnCircularSaw();
    void SpawnClub();
    void SpawnHammer();
    void SpawnMorningStar();
    void SpawnScythe();
    void SpawnSword();
    // A bot at a random bot entrance, unless one of its kind is in the arena.
    void SpawnBulletBot();
    void SpawnBunnyBot();
    void SpawnCircleBot();
    void SpawnOctagonBot();
    void SpawnPentagonBot();
    void SpawnRectangleBot();
    void SpawnSpearheadBot();
    void SpawnTriangleBot();
    void SpawnVBot();
    // A weapon for a newly sent bot, with a chance that grows with the score.
    void SpawnWeaponForBotBasedOnScore(const engine::Vector3& botSpawnPoint);
    // A random weapon where a bot entering at `botSpawnPoint` arrives.
    void SpawnRandomWeaponForBot(const engine::Vector3& botSpawnPoint);

    int TotalNumOfWeaponsInPlay() const { return _totalNumOfWeaponsInPlay; }
    void SetTotalNumOfWeaponsInPlay(int count) { _totalNumOfWeaponsInPlay = count; }
    int TotalNumOfBotsInPlay() const { return _totalNumOfBotsInPlay; }
    void SetTotalNumOfBotsInPlay(int count) { _totalNumOfBotsInPlay = count; }
    bool IsBulletBotSpawned() const { return _isBulletBotSpawned; }
    void SetIsBulletBotSpawned(bool spawned) { _isBulletBotSpawned = spawned; }
    bool IsBunnyBotSpawned() const { return _isBunnyBotSpawned; }
    void SetIsBunnyBotSpawned(bool spawned) { _isBunnyBotSpawned = spawned; }
    bool IsCircleBotSpawned() const { return _isCircleBotSpawned; }
    void SetIsCircleBotSpawned(bool spawned) { _isCircleBotSpawned = spawned; }
    bool IsOctagonBotSpawned() const { return _isOctagonBotSpawned; }
    void SetIsOctagonBotSpawned(bool spawned) { _isOctagonBotSpawned = spawned; }
    bool IsPentagonBotSpawned() const { return _isPentagonBotSpawned; }
    void SetIsPentagonBotSpawned(bool spawned) { _isPentagonBotSpawned = spawned; }
    bool IsRectangleBotSpawned() const { return _isRectangleBotSpawned; }
    void SetIsRectangleBotSpawned(bool spawned) { _isRectangleBotSpawned = spawned; }
    bool IsSpearheadBotSpawned() const { return _isSpearheadBotSpawned; }
    void SetIsSpearheadBotSpawned(bool spawned) { _isSpearheadBotSpawned = spawned; }
    bool IsTriangleBotSpawned() const { return _isTriangleBotSpawned; }
    void SetIsTriangleBotSpawned(bool spawned) { _isTriangleBotSpawned = spawned; }
    bool IsVBotSpawned() const { return _isVBotSpawned; }
    void SetIsVBotSpawned(bool spawned) { _isVBotSpawned = spawned; }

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

    using SpawnOperation = void (WorldController::*)();
    // The director's bot spawner: one kind at a time, each with its own flag.
    void SpawnBot(bool& spawnedFlag, SpawnController::EditorEntityType entityType);
    void SpawnWeaponAtMovementPoint(SpawnController::WeaponType weaponType);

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

    // World spawn directors: designer settings and run-time counters.
    float _globalWeaponSpawnTimer = 0.0f;
    float _globalWeaponSpawnTimerMax = 4.0f;
    float _globalWeaponSpawnTimerMaxWhenPlayerHasWeapon = 8.0f;
    std::int32_t _totalNumOfWeaponsInPlay = 0;
    std::int32_t _maxNumOfWeaponsInPlay = 3;
    std::int32_t _maxNumOfWeaponsInPlayWhenPlayerHasWeapon = 2;
    float _minDistanceToSpawnFromPlayer = 3.0f;
    float _globalBotSpawnTimer = 0.0f;
    float _globalBotSpawnTimerMax = 5.0f;
    std::int32_t _totalNumOfBotsInPlay = 0;
    std::int32_t _maxNumOfBotsInPlay = 3;
    bool _isBulletBotSpawned = false;
    bool _isBunnyBotSpawned = false;
    bool _isCircleBotSpawned = false;
    bool _isOctagonBotSpawned = false;
    bool _isPentagonBotSpawned = false;
    bool _isRectangleBotSpawned = false;
    bool _isSpearheadBotSpawned = false;
    bool _isTriangleBotSpawned = false;
    bool _isVBotSpawned = false;
    std::int32_t _numOfCoinsToSpawn = 1;
    float _coinSpawnTimer = 0.0f;
    float _coinSpawnTimerMax = 6.0f;
    std::vector<SpawnOperation> _weaponSpawnPatternArray;
    std::vector<SpawnOperation> _enemyBotSpawnPatternArray;
    engine::RandomGenerator _random;
    bool _pauseEnabled = false;
    // Counts state changes, so a transition can tell it has been superseded.
    std::uint64_t _transitionSerial = 0;
};

} // namespace game
