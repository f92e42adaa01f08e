#pragma once
// The part of the player's robot that moves: steering in a game, wandering as
// a menu backdrop, the drive in through the gate. The robot is split in two so
// the body (PlayerBody) can take pushes and hits on its own rigid body without
// fighting the steering here.

#include "services/AudioController.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "engine/animation/Animation.h"
#include "engine/physics/Physics.h"

#include <vector>

namespace game {

class PlayerController : public engine::Component {
    ENGINE_TYPE(PlayerController, engine::Component)
public:
    static PlayerController* Instance() { return _instance.Get(); }

    engine::Transform* PlayerTransform() const { return _playerTransform.Get(); }
    engine::Animator* PlayerAnimator() const { return _playerAnimator.Get(); }
    engine::Rigidbody2D* PlayerRigidbody() const { return _playerRigidbody.Get(); }
    bool IsArrivedInitialMovementPoint() const { return _isArrivedInitialMovementPoint; }

    // A new game (or the main menu): everything back, placed by the screen in front.
    void ResetPlayer();
    // After a lost life: back at the begin position on the game or tutorial screen.
    void ResetPlayerOnGameDeath();
    // Shows or hides the whole robot.
    void EnablePlayerController(bool enabled);
    // The drive in from the begin position, once the starting light is ready.
    void MovePlayerToInitialMovementPoint();
    void GameOverSoundEffect();
    // For the robot's animation events: the dying sound, the body marked dead
    // and the robot stopped.
    void PlayerIsDyingSoundEffect();
    void PlayerBotExplosionSoundEffect();

    float PlayerMovementSpeed() const { return _playerMovementSpeed; }
    float PlayerRotationSpeed() const { return _playerRotationSpeed; }
    float PlayerMovementSpeedMax() const { return _playerMovementSpeedMax; }
    float PlayerRotationSpeedMax() const { return _playerRotationSpeedMax; }
    engine::Vector3 GameBeginPositionVector() const { return _gameBeginPositionVector; }
    engine::Vector3 MainMenuInitialPositionVector() const { return _mainMenuInitialPositionVector; }
    const std::vector<engine::Ref<engine::Transform>>& Waypoints() const { return _waypoints; }
    engine::Transform* TargetWaypoint() const { return _targetWaypoint.Get(); }
    int WaypointIndex() const { return _waypointIndex; }
    engine::Transform* UpperAreaBoundTransform() const { return _upperAreaBoundTransform.Get(); }
    engine::Transform* LowerAreaBoundTransform() const { return _lowerAreaBoundTransform.Get(); }
    engine::Transform* LeftAreaBoundTransform() const { return _leftAreaBoundTransform.Get(); }
    engine::Transform* RightAreaBoundTransform() const { return _rightAreaBoundTransform.Get(); }

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    void PlayerMovement();
    void PlayAreaBounds();
    void MainMenuWander();
    void ResetCommon();
    void PlaceForGame();
    void SetMovingVisuals(bool moving);
    engine::Quaternion TurnTowards(const engine::Vector3& forward, const engine::Vector3& up) const;

    // What the robot reads of the state, the screen and the light each frame.
    bool GamePlaying() const;
    bool ActiveScreenIsGameOrTutorial() const;
    bool ActiveScreenIsMainMenu() const;
    bool StartingLightGameReady() const;
    engine::Transform* PlayerEntryPoint() const;
    engine::Vector2 JoystickAxes() const;
    bool BodyIsDead() const;
    void SetBodyDead();
    void PlaySound(AudioController::SoundEffectType soundEffectType) const;

    static inline engine::Ref<PlayerController> _instance;

    engine::Ref<engine::Transform> _playerTransform;
    engine::Ref<engine::Rigidbody2D> _playerRigidbody;
    engine::Ref<engine::Animator> _playerAnimator;
    std::vector<engine::Ref<engine::Transform>> _waypoints;
    engine::Ref<engine::Transform> _targetWaypoint;
    int _waypointIndex = 0;
    engine::Ref<engine::Transform> _upperAreaBoundTransform;
    engine::Ref<engine::Transform> _lowerAreaBoundTransform;
    engine::Ref<engine::Transform> _leftAreaBoundTransform;
    engine::Ref<engine::Transform> _rightAreaBoundTransform;
    engine::Vector3 _gameBeginPositionVector;
    engine::Vector3 _mainMenuInitialPositionVector;
    float _playerMovementSpeed = 0.0f;
    float _playerRotationSpeed = 0.0f;
    float _playerMovementSpeedMax = 0.0f;
    float _playerRotationSpeedMax = 0.0f;
    bool _isArrivedInitialMovementPoint = false;
    engine::Ref<engine::SceneObject> _confettiBurstParticleSystem;
    engine::Ref<engine::Animator> _wheelOneAnimator;
    engine::Ref<engine::Animator> _wheelTwoAnimator;
    engine::Ref<engine::SceneObject> _leftBoosterFire;
    engine::Ref<engine::SceneObject> _rightBoosterFire;
};

} // namespace game
