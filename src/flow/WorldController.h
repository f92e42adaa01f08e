#pragma once
// The state machine of a run: menus, a game, its end. It sits low in the
// folder order so everything that moves in the arena can ask GamePlaying();
// what it needs from the arena, the spawner and the pause screen above it
// goes through Links(), in the order written in SetGameState. The directors
// that keep a game supplied live here too (WorldDirectors.cpp).

#include "StateConfiguration.h"

#include "common/Connection.h"
#include "services/EntityKinds.h"

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "engine/Vector.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine::ui {
class Canvas;
}

namespace game {

// The arena's point lists the directors place things at.
enum class ArenaPoints { BotSpawnPoints, InitialMovementPoints, MovementPoints, CoinSpawnPoints };

// What the state machine and its directors ask of the folders above flow: the
// arena (the player's robot, the starting light, the spawn points), the
// spawner and the pause screen. Each folder connects its answers once at
// start-up (ConnectArena, ConnectSpawning, ConnectUI); unconnected, a call
// does what a scene without that part would. The state machine calls them in
// the order of its rules, written out in SetGameState and ResetForNewGame.
struct WorldLinks {
    using PointList = std::vector<engine::Ref<engine::Transform>>;

    // The player's body is set up again before every exit phase and for a new game.
    Connection<void()> SetupPlayerBody;
    Connection<void()> SetupStartingLight;
    Connection<void()> ResetPlayer;
    Connection<void()> PlayGameOverSoundEffect;
    Connection<void()> SetManualScore;
    // Whether the pause screen may open.
    Connection<void(bool)> SetPause;
    // The starting light has turned green.
    Connection<bool()> IsGameReady{false};
    Connection<const engine::Transform*()> PlayerTransform{nullptr};
    Connection<bool()> PlayerHasWeapon{false};
    Connection<const PointList*(ArenaPoints)> Points{nullptr};
    // The entity spawned, or null.
    Connection<engine::SceneObject*(EditorEntityType, const engine::Vector3&)> SpawnEntity{nullptr};
    Connection<void(WeaponType, const engine::Vector3&)> SpawnWeapon;
};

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
    engine::ui::Canvas* WorldCanvas() const;
    engine::RectTransform* PoolWorldUIContainerRectTransform() const {
        return _poolWorldUIContainerRectTransform.Get();
    }
    StateConfiguration& GameNotPlayingConfiguration() { return _gameNotPlayingConfiguration; }
    StateConfiguration& GamePlayingConfiguration() { return _gamePlayingConfiguration; }
    StateConfiguration& GameOverConfiguration() { return _gameOverConfiguration; }

    static WorldLinks& Links() { return _links; }

    // World spawn directors (WorldDirectors.cpp). The three directors run each
    // frame of play once the starting light is green, in this order.
    void GlobalWeaponSpawnTimer();
    void GlobalBotSpawnTimer();
    void SpawnBoltCoin();
    // One kind of the weapon or bot table, picked with the directors' own generator.
    void SpawnRandomWeapon();
    void SpawnRandomBot();
    // A free weapon at a random movement point, unless that is too near the
    // player (the operations "SpawnAxe" … "SpawnSword").
    void SpawnWeapon(WeaponType weaponType);
    // A bot at a random bot entrance, unless one of its kind is in the arena
    // (the operations "SpawnBulletBot" … "SpawnVBot").
    void SpawnBot(EditorEntityType entityType);
    // The operations above for one row of the kinds tables.
    template <WeaponType W> void SpawnWeaponOfKind() { SpawnWeapon(W); }
    template <EditorEntityType E> void SpawnBotOfKind() { SpawnBot(E); }
    // A weapon for a newly sent bot, with a chance that grows with the score.
    void SpawnWeaponForBotBasedOnScore(const engine::Vector3& botSpawnPoint);
    // A random weapon where a bot entering at `botSpawnPoint` arrives.
    void SpawnRandomWeaponForBot(const engine::Vector3& botSpawnPoint);

    // Counts the games started since launch, raised first thing by a new game's
    // reset, so what belongs to one game can tell itself from the next.
    std::uint32_t GameNumber() const { return _gameNumber; }

    int TotalNumOfWeaponsInPlay() const { return _totalNumOfWeaponsInPlay; }
    void SetTotalNumOfWeaponsInPlay(int count) { _totalNumOfWeaponsInPlay = count; }
    int TotalNumOfBotsInPlay() const { return _totalNumOfBotsInPlay; }
    void SetTotalNumOfBotsInPlay(int count) { _totalNumOfBotsInPlay = count; }
    // Whether a bot of the kind is in the arena, one flag per bot row of the kinds table.
    bool IsBotSpawned(EditorEntityType entityType) const;
    void SetIsBotSpawned(EditorEntityType entityType, bool spawned);
    // A bot went back to its pool. Only the bots this director sent count
    // against its cap and its one-per-kind rule, so only their return lowers
    // the count and clears the kind's flag; a pattern's bots leave them be.
    void BotReturnedToPool(EditorEntityType entityType, const engine::SceneObject* bot);

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    engine::Routine EnterStateTransition(StateConfiguration& stateConfiguration);
    StateConfiguration* ConfigurationOf(GameStateType state);
    void ResetForNewGame();

    void SetPause(bool enabled);
    bool ActiveScreenIsGame() const;
    bool ActiveScreenIsTutorial() const;
    void ResetDirectorCounters();
    void RunSpawnDirectors();
    void BuildDirectorTables();

    static void DescribeDirectorOperations(engine::TypeBuilder<WorldController>& type);

    static inline engine::Ref<WorldController> _instance;
    static inline WorldLinks _links;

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
    std::array<bool, kBotKindCount> _isBotSpawned{};
    // The bot of each kind this director has in the arena.
    std::array<engine::Ref<engine::SceneObject>, kBotKindCount> _directorBots{};
    std::int32_t _numOfCoinsToSpawn = 1;
    float _coinSpawnTimer = 0.0f;
    float _coinSpawnTimerMax = 6.0f;
    std::vector<WeaponType> _weaponSpawnPatternArray;
    std::vector<EditorEntityType> _enemyBotSpawnPatternArray;
    engine::RandomGenerator _random;
    bool _pauseEnabled = false;
    std::uint32_t _gameNumber = 0;
    // Counts state changes, so a transition can tell it has been superseded.
    std::uint64_t _transitionSerial = 0;
};

} // namespace game
