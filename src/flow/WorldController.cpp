#include "WorldController.h"

#include "GameController.h"
#include "SaveGameController.h"
#include "SingleInstance.h"

#include "arena/PlayerBody.h"
#include "arena/PlayerController.h"
#include "arena/StartingLight.h"
#include "ui/UIController.h"
#include "ui/UIPause.h"

#include "engine/RectTransform.h"
#include "engine/Random.h"
#include "engine/Reflect.h"
#include "engine/Time.h"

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
        .Field("_maxNumOfWeaponsInPlayWhenPlayerHasWeapon", &WorldController::_maxNumOfWeaponsInPlayWhenPlayerHasWeapon)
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
        .Operation("SpawnRandomBot", &WorldController::SpawnRandomBot)
        .Operation("SpawnAxe", &WorldController::SpawnAxe)
        .Operation("SpawnCircularSaw", &WorldController::SpawnCircularSaw)
        .Operation("SpawnClub", &WorldController::SpawnClub)
        .Operation("SpawnHammer", &WorldController::SpawnHammer)
        .Operation("SpawnMorningStar", &WorldController::SpawnMorningStar)
        .Operation("SpawnScythe", &WorldController::SpawnScythe)
        .Operation("SpawnSword", &WorldController::SpawnSword)
        .Operation("SpawnBulletBot", &WorldController::SpawnBulletBot)
        .Operation("SpawnBunnyBot", &WorldController::SpawnBunnyBot)
        .Operation("SpawnCircleBot", &WorldController::SpawnCircleBot)
        .Operation("SpawnOctagonBot", &WorldController::SpawnOctagonBot)
        .Operation("SpawnPentagonBot", &WorldController::SpawnPentagonBot)
        .Operation("SpawnRectangleBot", &WorldController::SpawnRectangleBot)
        .Operation("SpawnSpearheadBot", &WorldController::SpawnSpearheadBot)
        .Operation("SpawnTriangleBot", &WorldController::SpawnTriangleBot)
        .Operation("SpawnVBot", &WorldController::SpawnVBot);
}
ENGINE_DEFINE_TYPE(WorldController)

void WorldController::OnCreated() {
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
    engine::RectTransform* rect = container->GetRectTransform();
    rect->SetAsLastSibling();
    rect->SetSizeDelta({1.0f, 1.0f});
    _poolWorldUIContainerRectTransform = rect;
}

void WorldController::OnFirstFrame() {
    SetGameState(GameStateType::GameNotPlaying);
    _oneTimeSetupEvent.Invoke();
    BuildDirectorTables();
}

void WorldController::OnFrame() {
    if (GamePlaying() && StartingLightGameReady()) {
        RunSpawnDirectors();
    }
    if (engine::SceneObject* sign = _bladeWarningSign.Get()) {
        const bool show = ActiveScreenIsGame();
        if (sign->ActiveSelf() != show) {
            sign->SetActive(show);
        }
    }
}

void WorldController::StartGame() {
    if (_currentGameState != GameStateType::GamePlaying) {
        SetGameState(GameStateType::GamePlaying);
    }
}

void WorldController::GameOver() {
    if (_currentGameState != GameStateType::GameOver) {
        SetGameState(GameStateType::GameOver);
    }
}

void WorldController::ClearGame() {
    SetGameState(GameStateType::GameNotPlaying);
}

void WorldController::AnimationFinished() {
    _animationTriggerReceived = true;
}

bool WorldController::GamePlaying() const {
    return ActiveScreenIsGame() && _currentGameState == GameStateType::GamePlaying;
}

bool WorldController::GameTutorial() const {
    return ActiveScreenIsTutorial() && _currentGameState == GameStateType::GamePlaying;
}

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
    // An unfinished transition stops where it is: it never reaches its running phase.
    if (_stateTransition) {
        StopRoutine(_stateTransition);
    }
    _transitionSerial++;
    _previousGameState = _currentGameState;
    if (StateConfiguration* leaving = ConfigurationOf(_previousGameState)) {
        SetupPlayerBody();
        leaving->ExitState();
    }
    _animationTriggerReceived = false;
    _currentGameState = nextGameState;

    StateConfiguration* entering = nullptr;
    switch (nextGameState) {
    case GameStateType::GameOver:
        PlayGameOverSoundEffect();
        entering = &_gameOverConfiguration;
        break;
    case GameStateType::GamePlaying:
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

void WorldController::ResetForNewGame() {
    SetupStartingLight();
    SetupPlayerBody();
    ResetPlayer();
    ResetDirectorCounters();
    if (SaveGameController* save = SaveGameController::Instance()) {
        save->SaveGameData().NewGameReset();
    }
    if (GameController* game = GameController::Instance()) {
        game->SetScore(0, 0.0f);
        game->SetGamePlayTime(0.0f);
    }
    SetManualScore();
}

engine::Routine WorldController::EnterStateTransition(StateConfiguration& stateConfiguration) {
    // An event of this transition may change the state again; the routine then
    // stops at once instead of finishing its current step for the old state.
    const std::uint64_t transition = _transitionSerial;
    SetPause(false);
    stateConfiguration.EnterState();
    if (transition != _transitionSerial) {
        co_return;
    }
    switch (stateConfiguration.AnimationType()) {
    case StateConfiguration::GameStateAnimationType::None:
        break;
    case StateConfiguration::GameStateAnimationType::TimedAnimation:
        co_await engine::Wait::Seconds(stateConfiguration.AnimationDuration());
        break;
    case StateConfiguration::GameStateAnimationType::WaitForCall:
        // Tested first right after the enter phase, so an enter event that calls
        // AnimationFinished ends the wait at once.
        while (!_animationTriggerReceived) {
            co_await engine::Wait::Seconds(engine::Time::DeltaTime());
        }
        break;
    }
    SetPause(true);
    stateConfiguration.RunningState();
}

void WorldController::SetPause(bool enabled) {
    _pauseEnabled = enabled;
    if (const UIController* ui = UIController::Instance()) {
        if (game::UIPause* pause = ui->UIPause()) {
            pause->SetPause(enabled);
        }
    }
}

// In a scene without screens nothing can be on top of the game, so the state
// alone decides.
bool WorldController::ActiveScreenIsGame() const {
    const UIController* ui = UIController::Instance();
    return ui == nullptr || ui->ActiveUI() == UIController::UIType::Game;
}
bool WorldController::ActiveScreenIsTutorial() const {
    const UIController* ui = UIController::Instance();
    return ui != nullptr && ui->ActiveUI() == UIController::UIType::Tutorial;
}
bool WorldController::StartingLightGameReady() const {
    const StartingLight* light = StartingLight::Instance();
    return light != nullptr && light->IsGameReady();
}
void WorldController::SetupPlayerBody() {
    if (PlayerBody* body = PlayerBody::Instance()) {
        body->Setup();
    }
}
void WorldController::SetupStartingLight() {
    if (StartingLight* light = StartingLight::Instance()) {
        light->Setup();
    }
}
void WorldController::ResetPlayer() {
    if (PlayerController* player = PlayerController::Instance()) {
        player->ResetPlayer();
    }
}
void WorldController::PlayGameOverSoundEffect() {
    if (PlayerController* player = PlayerController::Instance()) {
        player->GameOverSoundEffect();
    }
}
void WorldController::ResetDirectorCounters() {
    _totalNumOfWeaponsInPlay = 0;
    _totalNumOfBotsInPlay = 0;
    _globalWeaponSpawnTimer = 0.0f;
    _globalBotSpawnTimer = 0.0f;
    _coinSpawnTimer = 0.0f;
    _isBulletBotSpawned = false;
    _isBunnyBotSpawned = false;
    _isCircleBotSpawned = false;
    _isOctagonBotSpawned = false;
    _isPentagonBotSpawned = false;
    _isRectangleBotSpawned = false;
    _isSpearheadBotSpawned = false;
    _isTriangleBotSpawned = false;
    _isVBotSpawned = false;
}
// SpawnController::Instance()->SetManualScore() once the pattern spawner exists.
void WorldController::SetManualScore() {}
void WorldController::RunSpawnDirectors() {
    GlobalWeaponSpawnTimer();
    GlobalBotSpawnTimer();
    SpawnBoltCoin();
}
void WorldController::BuildDirectorTables() {
    _weaponSpawnPatternArray = {&WorldController::SpawnAxe,         &WorldController::SpawnCircularSaw,
                                &WorldController::SpawnClub,        &WorldController::SpawnHammer,
                                &WorldController::SpawnMorningStar, &WorldController::SpawnScythe,
                                &WorldController::SpawnSword};
    // The pentagon, rectangle and V bots open every game by themselves, so
    // the random draw leaves them out.
    _enemyBotSpawnPatternArray = {&WorldController::SpawnBulletBot,    &WorldController::SpawnBunnyBot,
                                  &WorldController::SpawnCircleBot,    &WorldController::SpawnOctagonBot,
                                  &WorldController::SpawnSpearheadBot, &WorldController::SpawnTriangleBot};
    // Seeded from the shared generator, so a run with --seed repeats.
    _random.Seed(engine::Random::NewSeed());
}

} // namespace game
