#include "WorldController.h"

#include "GameController.h"
#include "SaveGameController.h"
#include "SingleInstance.h"

#include "ui/UIController.h"
#include "ui/UIPause.h"

#include "engine/RectTransform.h"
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
        .Operation("StartGame", &WorldController::StartGame)
        .Operation("GameOver", &WorldController::GameOver)
        .Operation("ClearGame", &WorldController::ClearGame)
        .Operation("SetGameState", &WorldController::SetGameState)
        .Operation("AnimationFinished", &WorldController::AnimationFinished);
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
// StartingLight::Instance()->IsGameReady() once the starting light exists.
bool WorldController::StartingLightGameReady() const {
    return false;
}
// PlayerBody::Instance()->Setup() once the player body exists.
void WorldController::SetupPlayerBody() {}
// StartingLight::Instance()->Setup() once the starting light exists.
void WorldController::SetupStartingLight() {}
// PlayerController::Instance()->ResetPlayer() once the player controller exists.
void WorldController::ResetPlayer() {}
// PlayerController::Instance()->GameOverSoundEffect() once the player controller exists.
void WorldController::PlayGameOverSoundEffect() {}
// The spawn directors' counters, timers and bot flags back to zero once they exist.
void WorldController::ResetDirectorCounters() {}
// SpawnController::Instance()->SetManualScore() once the spawn controller exists.
void WorldController::SetManualScore() {}
// GlobalWeaponSpawnTimer(), GlobalBotSpawnTimer() and SpawnBoltCoin(), in this
// order, once the spawn directors exist.
void WorldController::RunSpawnDirectors() {}
// The directors' weapon and bot tables and their random source once they exist.
void WorldController::BuildDirectorTables() {}

} // namespace game
