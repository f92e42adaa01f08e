/*
 * Moves a run between its three states and ticks the spawn directors while a game is on. Each
 * change goes through SetGameState, which ends the old state directly and hands the new one to the
 * EnterStateTransition routine, whose enter phase, optional wait and running phase can span many
 * frames. The two share _transitionSerial and _animationTriggerReceived, which are updated before
 * the routine starts. Requests to the arena, the spawner and the pause screen go out through
 * _links. The first frame enters the opening state and then builds the tables that the random
 * spawns draw from.
 */
#include "WorldController.h"

#include "GameController.h"

#include "common/SingleInstance.h"
#include "save/SaveGameController.h"
#include "services/ScreenState.h"

#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Reflect.h"
#include "engine/Time.h"
#include "engine/ui/UI.h"

#include <string>
#include <utility>

namespace game {

void WorldController::Describe(engine::TypeBuilder<WorldController>& type) {
    type.Field("_bladeWarningSign", &WorldController::_bladeWarningSign)
        .Field("_worldTransform", &WorldController::_worldTransform)
        .Field("_worldCanvasRectTransform", &WorldController::_worldCanvasRectTransform)
        .Field("_previousGameState", &WorldController::_previousGameState)
        .Field("_currentGameState", &WorldController::_currentGameState)
        .Field("_oneTimeSetupEvent", &WorldController::_oneTimeSetupEvent)
        .Field("_gameNotPlayingConfiguration", &WorldController::_gameNotPlayingConfiguration)
        .Field("_gamePlayingConfiguration", &WorldController::_gamePlayingConfiguration)
        .Field("_gameOverConfiguration", &WorldController::_gameOverConfiguration)
        .Field("_globalWeaponSpawnTimerMax", &WorldController::_globalWeaponSpawnTimerMax)
        .Field("_globalWeaponSpawnTimerMaxWhenPlayerHasWeapon",
               &WorldController::_globalWeaponSpawnTimerMaxWhenPlayerHasWeapon)
        .Field("_maxNumOfWeaponsInPlay", &WorldController::_maxNumOfWeaponsInPlay)
        .Field("_maxNumOfWeaponsInPlayWhenPlayerHasWeapon",
               &WorldController::_maxNumOfWeaponsInPlayWhenPlayerHasWeapon)
        .Field("_minDistanceToSpawnFromPlayer", &WorldController::_minDistanceToSpawnFromPlayer)
        .Field("_globalBotSpawnTimerMax", &WorldController::_globalBotSpawnTimerMax)
        .Field("_maxNumOfBotsInPlay", &WorldController::_maxNumOfBotsInPlay)
        .Field("_numOfCoinsToSpawn", &WorldController::_numOfCoinsToSpawn)
        .Field("_coinSpawnTimerMax", &WorldController::_coinSpawnTimerMax)
        .Operation("StartGame", &WorldController::StartGame)
        .Operation("GameOver", &WorldController::GameOver)
        .Operation("ClearGame", &WorldController::ClearGame)
        .Operation("SetGameState", &WorldController::SetGameState)
        .Operation("AnimationFinished", &WorldController::AnimationFinished)
        .Operation("GlobalWeaponSpawnTimer", &WorldController::GlobalWeaponSpawnTimer)
        .Operation("GlobalBotSpawnTimer", &WorldController::GlobalBotSpawnTimer)
        .Operation("SpawnBoltCoin", &WorldController::SpawnBoltCoin)
        .Operation("SpawnRandomWeapon", &WorldController::SpawnRandomWeapon)
        .Operation("SpawnRandomBot", &WorldController::SpawnRandomBot);
    // Adds one spawn operation per weapon and bot kind, which take no argument because the kind is
    // part of the name.
    DescribeDirectorOperations(type);
}
ENGINE_DEFINE_TYPE(WorldController)

void WorldController::OnCreated() {
    // An instance that fails the claim stops here, so it adds no second container to the canvas.
    if (!ClaimSingleInstance(_instance, *this)) {
        return;
    }
    if (engine::RectTransform* canvas = _worldCanvasRectTransform.Get()) {
        _worldCanvas = canvas->Object().GetComponent<engine::ui::Canvas>();
    }
    // Pooled world-space texts (floating scores) go under this container, drawn
    // above the canvas's other children.
    engine::SceneObject* container = engine::SceneObject::Create(
        "Pool World UI Container", _worldCanvasRectTransform.Get(), engine::TransformKind::Rect);
    // The object was created with TransformKind::Rect, so it has a rectangle transform to fetch.
    engine::RectTransform* rect = container->GetRectTransform();
    rect->SetAsLastSibling();
    rect->SetSizeDelta({1.0f, 1.0f});
    _poolWorldUIContainerRectTransform = rect;
}

void WorldController::OnFirstFrame() {
    // The state already starts as GameNotPlaying, so this first change runs that state's own exit
    // phase before its entry.
    SetGameState(GameStateType::GameNotPlaying);
    _oneTimeSetupEvent.Invoke();
    // Until this has run the kind tables are empty, and SpawnRandomWeapon and SpawnRandomBot do
    // nothing.
    BuildDirectorTables();
}

void WorldController::OnFrame() {
    // While either test fails the spawn timers keep their values and go on from there later.
    // SpawnBoltCoin does not test readiness itself, so this check is what holds coins back until
    // the light is green.
    if (GamePlaying() && _links.IsGameReady()) {
        RunSpawnDirectors();
    }
    if (engine::SceneObject* sign = _bladeWarningSign.Get()) {
        const bool show = ActiveScreenIsGame();
        // Compares first, so SetActive is called only when the sign has to change.
        if (sign->ActiveSelf() != show) {
            sign->SetActive(show);
        }
    }
}

void WorldController::StartGame() {
    // Without this test a second call during a game would run ResetForNewGame and wipe the score.
    if (_currentGameState != GameStateType::GamePlaying) {
        SetGameState(GameStateType::GamePlaying);
    }
}

void WorldController::GameOver() {
    // Keeps a repeated call from playing the sound and running the exit and enter phases again.
    if (_currentGameState != GameStateType::GameOver) {
        SetGameState(GameStateType::GameOver);
    }
}

void WorldController::ClearGame() {
    SetGameState(GameStateType::GameNotPlaying);
}

void WorldController::AnimationFinished() {
    // Only raises a flag, which a WaitForCall transition polls. SetGameState lowers it on each
    // change, so a call left over from an earlier state cannot end the next wait.
    _animationTriggerReceived = true;
}

bool WorldController::GamePlaying() const {
    return ActiveScreenIsGame() && _currentGameState == GameStateType::GamePlaying;
}

bool WorldController::GameTutorial() const {
    // The tutorial has no state of its own: it is the playing state with another screen on top.
    return ActiveScreenIsTutorial() && _currentGameState == GameStateType::GamePlaying;
}

// Gives a pointer to the member itself, or null for a value outside the enum, in which case
// SetGameState skips the exit phase.
StateConfiguration* WorldController::ConfigurationOf(GameStateType state) {
    switch (state) {
    case GameStateType::GameNotPlaying:
        return &_gameNotPlayingConfiguration;
    case GameStateType::GamePlaying:
        return &_gamePlayingConfiguration;
    case GameStateType::GameOver:
        return &_gameOverConfiguration;
    }
    return nullptr;
}

void WorldController::SetGameState(GameStateType nextGameState) {
    // A transition still waiting is dropped, so a stale running phase never fires.
    if (_stateTransition) {
        StopRoutine(_stateTransition);
    }
    // Stopping the routine deals with one that is waiting; the serial deals with one that is
    // running right now and reached this method through its own enter event.
    _transitionSerial++;
    _previousGameState = _currentGameState;
    if (StateConfiguration* leaving = ConfigurationOf(_previousGameState)) {
        _links.SetupPlayerBody();
        // Runs before _currentGameState changes, so exit listeners still see the state being left
        // as the current one.
        leaving->ExitState();
    }
    // Lowered before the routine starts, so an AnimationFinished call made by the new state's
    // enter event still counts.
    _animationTriggerReceived = false;
    _currentGameState = nextGameState;

    StateConfiguration* entering = nullptr;
    switch (nextGameState) {
    case GameStateType::GameOver:
        _links.PlayGameOverSoundEffect();
        entering = &_gameOverConfiguration;
        break;
    case GameStateType::GamePlaying:
        // The reset comes before the enter phase, so listeners of the playing state's events find
        // the score and counters already at their starting values.
        ResetForNewGame();
        entering = &_gamePlayingConfiguration;
        break;
    case GameStateType::GameNotPlaying:
        entering = &_gameNotPlayingConfiguration;
        break;
    }
    if (entering == nullptr) {
        return;
    }
    _stateTransition = StartRoutine(EnterStateTransition(*entering));
}

// The order is the game's: the light and the robot first, then the counters,
// the save data's game values, the score and the play time, and last the
// spawner, which reads the score.
void WorldController::ResetForNewGame() {
    // Raised before the calls below, so whatever they reach already sees the new game's number.
    _gameNumber++;
    _links.SetupStartingLight();
    _links.SetupPlayerBody();
    _links.ResetPlayer();
    ResetDirectorCounters();
    // Both controllers are optional: a scene without one of them skips that part of the reset.
    if (SaveGameController* save = SaveGameController::Instance()) {
        save->SaveGameData().NewGameReset();
    }
    if (GameController* game = GameController::Instance()) {
        game->SetScore(0, 0.0f);
        game->SetGamePlayTime(0.0f);
    }
    _links.SetManualScore();
}

// The configuration is held by reference across the waits, so it has to be a member of this
// controller, as those passed by SetGameState are, and not a temporary.
engine::Routine WorldController::EnterStateTransition(StateConfiguration& stateConfiguration) {
    // An event of this transition may change the state again; the routine then
    // stops at once instead of finishing its current step for the old state.
    const std::uint64_t transition = _transitionSerial;
    SetPause(false);
    stateConfiguration.EnterState();
    // For example, if this transition runs under serial 5 and its enter event calls StartGame, the
    // serial becomes 6 and the old state's running phase is skipped.
    if (transition != _transitionSerial) {
        co_return;
    }
    switch (stateConfiguration.AnimationType()) {
    case StateConfiguration::GameStateAnimationType::None:
        break;
    case StateConfiguration::GameStateAnimationType::TimedAnimation:
        // No serial test is needed after a wait, because SetGameState stops a routine that is
        // still waiting.
        co_await engine::Wait::Seconds(stateConfiguration.AnimationDuration());
        break;
    case StateConfiguration::GameStateAnimationType::WaitForCall:
        // Tested first right after the enter phase, so an enter event that calls
        // AnimationFinished ends the wait at once.
        while (!_animationTriggerReceived) {
            // Looks at the flag again after about one frame.
            co_await engine::Wait::Seconds(engine::Time::DeltaTime());
        }
        break;
    }
    // Pausing is allowed before the running event fires, so its listeners already read
    // PauseEnabled() as true.
    SetPause(true);
    stateConfiguration.RunningState();
}

void WorldController::SetPause(bool enabled) {
    // The local copy answers PauseEnabled(), and the link passes the same value on to the pause
    // screen.
    _pauseEnabled = enabled;
    _links.SetPause(enabled);
}

// In a scene without screens nothing can be on top of the game, so the state
// alone decides.
bool WorldController::ActiveScreenIsGame() const {
    const std::optional<UIType> screen = ScreenState::ActiveScreen();
    // Three cases count as the game's screen: no screen at all, the game screen itself, and a
    // screen that leaves the game running beneath it.
    return !screen || *screen == UIType::Game || ScreenState::GameRunsUnderActiveScreen();
}
bool WorldController::ActiveScreenIsTutorial() const {
    return ScreenState::ActiveScreenIs(UIType::Tutorial);
}
engine::ui::Canvas* WorldController::WorldCanvas() const {
    return _worldCanvas.Get();
}
void WorldController::ResetDirectorCounters() {
    _totalNumOfWeaponsInPlay = 0;
    _totalNumOfBotsInPlay = 0;
    _globalWeaponSpawnTimer = 0.0f;
    _globalBotSpawnTimer = 0.0f;
    _coinSpawnTimer = 0.0f;
    // With the flags cleared, the opening bots are due first again.
    _isBotSpawned.fill(false);
    // Forgetting the last game's bots matters: one that reaches its pool after this reset no
    // longer matches in BotReturnedToPool, so it cannot push the new count below zero.
    _directorBots.fill(nullptr);
}
void WorldController::RunSpawnDirectors() {
    // Weapons go first, so a weapon that the bot director adds for its new bot is counted against
    // the cap from the next frame on.
    GlobalWeaponSpawnTimer();
    GlobalBotSpawnTimer();
    SpawnBoltCoin();
}
void WorldController::BuildDirectorTables() {
    // Both tables are emptied first, so building them again would not list a kind twice and double
    // its chance.
    _weaponSpawnPatternArray.clear();
    for (const WeaponKind& kind : kWeaponKinds) {
        _weaponSpawnPatternArray.push_back(kind.type);
    }
    // The opening bots come by themselves, so the random draw leaves them out.
    _enemyBotSpawnPatternArray.clear();
    for (const EntityKind& kind : kEntityKinds) {
        if (kind.bot && kind.openingOrder == 0) {
            _enemyBotSpawnPatternArray.push_back(kind.type);
        }
    }
    // Seeded from the shared generator, so a run with --seed repeats.
    _random.Seed(engine::Random::NewSeed());
}

namespace {

// The kind is a template argument, so a run-time loop over the rows would not compile. The index
// sequences unfold into one Operation call per row instead, each with its own instantiation of the
// spawn method.
template <std::size_t... W, std::size_t... E>
void DescribeKindOperations(engine::TypeBuilder<WorldController>& type, std::index_sequence<W...>,
                            std::index_sequence<E...>) {
    (type.Operation((std::string("Spawn") + kWeaponKinds[W].name).c_str(),
                    &WorldController::SpawnWeaponOfKind<kWeaponKinds[W].type>),
     ...);
    (type.Operation((std::string("Spawn") + kEntityKinds[E].name).c_str(),
                    &WorldController::SpawnBotOfKind<kEntityKinds[E].type>),
     ...);
}

} // namespace

// "SpawnAxe" … "SpawnSword" and "SpawnBulletBot" … "SpawnVBot", one per row
// of the kinds tables.
void WorldController::DescribeDirectorOperations(engine::TypeBuilder<WorldController>& type) {
    // The bot sequence stops at kBotKindCount, so only the leading rows of kEntityKinds that the
    // bot flags also cover get an operation.
    DescribeKindOperations(type, std::make_index_sequence<kWeaponKinds.size()>(),
                           std::make_index_sequence<kBotKindCount>());
}

} // namespace game
