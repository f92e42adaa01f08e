/*
 * Drives the player's robot from OnFrame, with one path for a running game and another for the
 * main menu. In a game, the robot waits at its begin position until the starting light is ready,
 * is tweened to its entry point, and only then obeys the joystick, with its position clamped to
 * the arena afterwards. In the menu it roams between waypoints. The arrival flag and the two
 * current speeds link these stages, and the reset methods put them back, so a reset has to come
 * before each new drive in or menu visit.
 */
#include "PlayerController.h"

#include "PlayerBody.h"
#include "SpawnpointManager.h"
#include "StartingLight.h"

#include "common/SingleInstance.h"
#include "flow/WorldController.h"
#include "input/InputController.h"
#include "services/ScreenState.h"

#include "engine/Random.h"
#include "engine/Reflect.h"
#include "engine/Time.h"
#include "engine/tween/Tween.h"

namespace game {

// Binds strings to members, so renaming a member in C++ does not rename the string it is known by.
// The operations can be reached by name as well, so a method without a direct C++ caller may still
// be in use.
void PlayerController::Describe(engine::TypeBuilder<PlayerController>& type) {
    using C = PlayerController;
    type.Field("_waypoints", &C::_waypoints)
        .Field("_targetWaypoint", &C::_targetWaypoint)
        .Field("_waypointIndex", &C::_waypointIndex)
        .Field("_upperAreaBoundTransform", &C::_upperAreaBoundTransform)
        .Field("_lowerAreaBoundTransform", &C::_lowerAreaBoundTransform)
        .Field("_leftAreaBoundTransform", &C::_leftAreaBoundTransform)
        .Field("_rightAreaBoundTransform", &C::_rightAreaBoundTransform)
        .Field("_gameBeginPositionVector", &C::_gameBeginPositionVector)
        .Field("_mainMenuInitialPositionVector", &C::_mainMenuInitialPositionVector)
        .Field("_playerMovementSpeed", &C::_playerMovementSpeed)
        .Field("_playerRotationSpeed", &C::_playerRotationSpeed)
        .Field("_playerMovementSpeedMax", &C::_playerMovementSpeedMax)
        .Field("_playerRotationSpeedMax", &C::_playerRotationSpeedMax)
        .Field("_isArrivedInitialMovementPoint", &C::_isArrivedInitialMovementPoint)
        .Field("_confettiBurstParticleSystem", &C::_confettiBurstParticleSystem)
        .Field("_wheelOneAnimator", &C::_wheelOneAnimator)
        .Field("_wheelTwoAnimator", &C::_wheelTwoAnimator)
        .Field("_leftBoosterFire", &C::_leftBoosterFire)
        .Field("_rightBoosterFire", &C::_rightBoosterFire)
        .Operation("ResetPlayer", &C::ResetPlayer)
        .Operation("ResetPlayerOnGameDeath", &C::ResetPlayerOnGameDeath)
        .Operation("EnablePlayerController", &C::EnablePlayerController)
        .Operation("GameOverSoundEffect", &C::GameOverSoundEffect)
        .Operation("PlayerIsDyingSoundEffect", &C::PlayerIsDyingSoundEffect)
        .Operation("PlayerBotExplosionSoundEffect", &C::PlayerBotExplosionSoundEffect);
}
ENGINE_DEFINE_TYPE(PlayerController)

namespace {

// These have to match the parameter names in the animators. The two wheels have separate
// animators, each with its own parameter.
constexpr const char* kPlayerHit = "isPlayerHit";
constexpr const char* kPlayerDead = "isPlayerDead";
constexpr const char* kWheelOneTurning = "isWheelOneTurning";
constexpr const char* kWheelTwoTurning = "isWheelTwoTurning";
// The robot's index among the entry points; 0 to 2 are the bots' entrances.
constexpr std::size_t kPlayerEntryPointIndex = 3;

// Callers run this every frame with the same value, so SetActive is called only on a real change.
// An unset object is skipped.
void SetActiveIfChanged(engine::SceneObject* object, bool active) {
    if (object != nullptr && object->ActiveSelf() != active) {
        object->SetActive(active);
    }
}

} // namespace

// A component that fails to claim the instance returns before its references are filled, so they
// stay empty.
void PlayerController::OnCreated() {
    if (!ClaimSingleInstance(_instance, *this)) {
        return;
    }
    _playerTransform = &GetTransform();
    _playerRigidbody = GetComponent<engine::Rigidbody2D>();
    _playerAnimator = GetComponent<engine::Animator>();
}

// The order matters in a game: an arrival noticed by the first call lets PlayerMovement steer in
// the same frame, and the bounds come last so that they correct the position left by the other
// two. When no game is playing and the main menu is not in front, nothing here moves the robot.
void PlayerController::OnFrame() {
    if (GamePlaying()) {
        MovePlayerToInitialMovementPoint();
        PlayerMovement();
        PlayAreaBounds();
    } else if (ActiveScreenIsMainMenu()) {
        MainMenuWander();
    }
}

// Runs every frame of a game, yet starts the tween just once per placement. Standing on the begin
// position is the start signal; once the tween has moved the robot off it, later frames fall
// through to the distance test. Without an entry point the robot never arrives and so never
// accepts steering.
void PlayerController::MovePlayerToInitialMovementPoint() {
    if (!StartingLightGameReady()) {
        return;
    }
    SetActiveIfChanged(_confettiBurstParticleSystem.Get(), true);
    engine::Transform* entry = PlayerEntryPoint();
    engine::Transform* own = _playerTransform.Get();
    if (entry == nullptr || own == nullptr) {
        return;
    }
    const engine::Vector3 at = own->Position();
    if (at == _gameBeginPositionVector) {
        // The drive takes one second whatever the distance: an entry point 5 units away is
        // approached at 5 units per second.
        engine::Tween::Move(*own, entry->Position(), 1.0f).SetEase(engine::Ease::Linear);
        _playerMovementSpeed = 0.0f;
        _playerRotationSpeed = 0.0f;
    } else if (engine::Vector3::Distance(at, entry->Position()) <= 0.5f) {
        // Arrival counts from half a unit away, so it does not depend on hitting the exact point.
        // The flag stays set until ResetCommon clears it, wherever the robot drives afterwards.
        _isArrivedInitialMovementPoint = true;
    }
}

// Before arrival and after death the method returns early with both speeds at 0. It leaves the
// rigid body's velocity and the wheel and booster visuals as they were, so whoever stops the robot
// has to deal with those.
void PlayerController::PlayerMovement() {
    engine::Transform* own = _playerTransform.Get();
    if (!_isArrivedInitialMovementPoint || BodyIsDead() || own == nullptr) {
        _playerMovementSpeed = 0.0f;
        _playerRotationSpeed = 0.0f;
        return;
    }
    _playerMovementSpeed = _playerMovementSpeedMax;
    _playerRotationSpeed = _playerRotationSpeedMax;

    const engine::Vector2 axes = JoystickAxes();
    const engine::Vector3 stick{axes.x, axes.y, 0.0f};
    bool moving = false;
    // A stick at rest gives no direction to turn to, so the heading is kept and the robot stops at
    // once instead of coasting.
    if (stick.SqrMagnitude() < engine::kVectorEqualityEpsilon) {
        if (engine::Rigidbody2D* body = _playerRigidbody.Get()) {
            body->SetVelocity(engine::Vector2::Zero());
        }
    } else {
        // Always full speed along the robot's heading; the stick only says
        // where to turn.
        own->SetRotation(TurnTowards(own->Forward(), stick));
        // Read after the rotation above, so the velocity follows the heading already turned this
        // frame. It is in units per second and needs no frame time, because the rigid body does
        // the moving.
        const engine::Vector3 heading = own->Up() * _playerMovementSpeed;
        if (engine::Rigidbody2D* body = _playerRigidbody.Get()) {
            body->SetVelocity({heading.x, heading.y});
        }
        moving = true;
    }
    SetMovingVisuals(moving);
}

// Points the robot's up axis, which is its driving direction, towards the given direction by
// covering a fraction of the remaining turn. With a rotation speed of 5 and a frame of 0.02 s the
// fraction is 0.1, so the turn is quick at first and eases out. The robot's transform is not
// checked here; callers must do that first.
engine::Quaternion PlayerController::TurnTowards(const engine::Vector3& forward,
                                                 const engine::Vector3& up) const {
    const engine::Quaternion wanted = engine::Quaternion::LookRotation(forward, up);
    return engine::Quaternion::Lerp(_playerTransform->Rotation(), wanted,
                                    _playerRotationSpeed * engine::Time::DeltaTime());
}

// Clamps each axis separately, and a bound that is not set does not limit the robot. The clamp
// also runs while the robot waits for the light, so the begin position has to lie inside the
// bounds: a robot pushed off it would not match the test that starts the drive in.
void PlayerController::PlayAreaBounds() {
    engine::Transform* own = _playerTransform.Get();
    if (own == nullptr) {
        return;
    }
    const engine::Vector3 at = own->Position();
    if (const engine::Transform* right = _rightAreaBoundTransform.Get();
        right && at.x > right->Position().x) {
        own->SetPosition({right->Position().x, at.y, 0.0f});
    } else if (const engine::Transform* left = _leftAreaBoundTransform.Get();
               left && at.x < left->Position().x) {
        own->SetPosition({left->Position().x, at.y, 0.0f});
    }
    // Read again so that the vertical clamp keeps the corrected x. With bounds at x 8 and y 5, a
    // robot at (8.3, 5.2) goes to (8, 5.2) and then to (8, 5); using the first reading would put
    // 8.3 back.
    const engine::Vector3 now = own->Position();
    if (const engine::Transform* upper = _upperAreaBoundTransform.Get();
        upper && now.y > upper->Position().y) {
        own->SetPosition({now.x, upper->Position().y, 0.0f});
    } else if (const engine::Transform* lower = _lowerAreaBoundTransform.Get();
               lower && now.y < lower->Position().y) {
        own->SetPosition({now.x, lower->Position().y, 0.0f});
    }
}

// Moves the transform directly at the current speed, which is 0 after a robot's death or a halted
// game until a reset restores it. Without a target the robot stays in place, though its wheels and
// boosters still run.
void PlayerController::MainMenuWander() {
    engine::Transform* own = _playerTransform.Get();
    if (own == nullptr) {
        return;
    }
    engine::Transform* target = _targetWaypoint.Get();
    if (target != nullptr && engine::Vector3::Distance(own->Position(), target->Position()) < 0.1f &&
        !_waypoints.empty()) {
        // The same waypoint may come up again.
        _waypointIndex = engine::Random::Range(0, static_cast<int>(_waypoints.size()));
        _targetWaypoint = _waypoints[static_cast<std::size_t>(_waypointIndex)];
        target = _targetWaypoint.Get();
    }
    if (target != nullptr) {
        const engine::Vector3 goal = target->Position();
        own->SetPosition(engine::Vector3::MoveTowards(own->Position(), goal,
                                                      _playerMovementSpeed * engine::Time::DeltaTime()));
        own->SetRotation(TurnTowards(engine::Vector3::Forward(), (goal - own->Position()).Normalized()));
    }
    SetMovingVisuals(true);
}

void PlayerController::SetMovingVisuals(bool moving) {
    if (engine::Animator* wheel = _wheelOneAnimator.Get()) {
        wheel->SetBool(kWheelOneTurning, moving);
    }
    if (engine::Animator* wheel = _wheelTwoAnimator.Get()) {
        wheel->SetBool(kWheelTwoTurning, moving);
    }
    SetActiveIfChanged(_leftBoosterFire.Get(), moving);
    SetActiveIfChanged(_rightBoosterFire.Get(), moving);
}

// Shared by both resets and leaves the position alone. It clears the animator's dead parameter but
// not the body's own dead flag, which holds the robot still for as long as it is set.
void PlayerController::ResetCommon() {
    engine::Transform* own = _playerTransform.Get();
    if (own != nullptr) {
        // A drive in that is still running would otherwise go on pulling the robot away from where
        // the reset places it.
        engine::Tween::KillAll(*own);
        own->SetRotation(engine::Quaternion::Identity());
    }
    if (engine::Animator* wheel = _wheelOneAnimator.Get()) {
        wheel->SetBool(kWheelOneTurning, false);
    }
    if (engine::Animator* wheel = _wheelTwoAnimator.Get()) {
        wheel->SetBool(kWheelTwoTurning, false);
    }
    _isArrivedInitialMovementPoint = false;
    if (engine::Animator* animator = _playerAnimator.Get()) {
        animator->SetBool(kPlayerHit, false);
        animator->SetBool(kPlayerDead, false);
    }
    _playerMovementSpeed = _playerMovementSpeedMax;
    _playerRotationSpeed = _playerRotationSpeedMax;
    if (engine::Rigidbody2D* body = _playerRigidbody.Get()) {
        body->SetVelocity(engine::Vector2::Zero());
    }
    SetActiveIfChanged(_leftBoosterFire.Get(), false);
    SetActiveIfChanged(_rightBoosterFire.Get(), false);
    // Switched off here so that the next drive in can switch it on again.
    SetActiveIfChanged(_confettiBurstParticleSystem.Get(), false);
}

// Call it after ResetCommon, which sets the rotation to identity. The exact begin position
// matters, since MovePlayerToInitialMovementPoint compares against it to start the drive in.
void PlayerController::PlaceForGame() {
    if (engine::Transform* own = _playerTransform.Get()) {
        // Facing down the screen, towards the arena, ready to drive in.
        own->SetPositionAndRotation(_gameBeginPositionVector,
                                    engine::Quaternion::AngleAxis(-180.0f, engine::Vector3::Forward()));
    }
}

// The first waypoint becomes the menu's target, or none if the list is empty. On any screen other
// than the game, tutorial or main menu the robot keeps its position.
void PlayerController::ResetPlayer() {
    ResetCommon();
    _waypointIndex = 0;
    _targetWaypoint = _waypoints.empty() ? engine::Ref<engine::Transform>() : _waypoints.front();
    if (ActiveScreenIsGameOrTutorial()) {
        PlaceForGame();
    } else if (ActiveScreenIsMainMenu()) {
        if (engine::Transform* own = _playerTransform.Get()) {
            own->SetPosition(_mainMenuInitialPositionVector);
        }
    }
}

// Unlike ResetPlayer, this keeps the current waypoint and never places the robot for the menu.
void PlayerController::ResetPlayerOnGameDeath() {
    ResetCommon();
    if (ActiveScreenIsGameOrTutorial()) {
        PlaceForGame();
    }
}

void PlayerController::EnablePlayerController(bool enabled) {
    Object().SetActive(enabled);
}

void PlayerController::GameOverSoundEffect() {
    PlaySound(AudioController::SoundEffectType::GameOver);
}

// The velocity is cleared here because PlayerMovement returns for a dead body before touching it;
// otherwise the robot would slide on.
void PlayerController::PlayerIsDyingSoundEffect() {
    PlaySound(AudioController::SoundEffectType::PlayerDying);
    SetBodyDead();
    if (engine::Rigidbody2D* body = _playerRigidbody.Get()) {
        body->SetVelocity(engine::Vector2::Zero());
    }
    _playerMovementSpeed = 0.0f;
    _playerRotationSpeed = 0.0f;
}

void PlayerController::PlayerBotExplosionSoundEffect() {
    PlaySound(AudioController::SoundEffectType::EnemyDeath);
}

// ---------------------------------------------------------------- state and screens

bool PlayerController::GamePlaying() const {
    const WorldController* world = WorldController::Instance();
    return world != nullptr && world->GamePlaying();
}

// In a scene without screens nothing can cover the game, so it counts as in front.
bool PlayerController::ActiveScreenIsGameOrTutorial() const {
    const std::optional<UIType> screen = ScreenState::ActiveScreen();
    return !screen || *screen == UIType::Game || *screen == UIType::Tutorial;
}

bool PlayerController::ActiveScreenIsMainMenu() const {
    return ScreenState::ActiveScreenIs(UIType::MainMenu);
}

// Without a starting light the game never counts as ready, and the robot stays at its begin
// position.
bool PlayerController::StartingLightGameReady() const {
    const StartingLight* light = StartingLight::Instance();
    return light != nullptr && light->IsGameReady();
}

// Needs at least four entry points, as the robot's index is 3. The result can also be null when
// the entry itself is unset.
engine::Transform* PlayerController::PlayerEntryPoint() const {
    const SpawnpointManager* points = SpawnpointManager::Instance();
    if (points == nullptr || points->InitialMovementPoints().size() <= kPlayerEntryPointIndex) {
        return nullptr;
    }
    return points->InitialMovementPoints()[kPlayerEntryPointIndex].Get();
}

// Missing input reads as a stick at rest, which stops the robot.
engine::Vector2 PlayerController::JoystickAxes() const {
    const InputController* input = InputController::Instance();
    if (input == nullptr) {
        return engine::Vector2::Zero();
    }
    return {input->GetXAxis(0), input->GetYAxis(0)};
}

// A missing body counts as alive, so steering still works without one.
bool PlayerController::BodyIsDead() const {
    const PlayerBody* body = PlayerBody::Instance();
    return body != nullptr && body->IsPlayerDead();
}

void PlayerController::SetBodyDead() {
    if (PlayerBody* body = PlayerBody::Instance()) {
        body->SetIsPlayerDead(true);
    }
}

void PlayerController::PlaySound(AudioController::SoundEffectType soundEffectType) const {
    if (AudioController* audio = AudioController::Instance()) {
        audio->PlaySoundEffect(soundEffectType);
    }
}

} // namespace game
