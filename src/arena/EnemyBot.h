#pragma once
// A pooled enemy robot; one class for all kinds, the kind's differences live
// in its template. A dead bot leaves through its animation's last event
// (ReturnToPool), so the death always plays out before the bot disappears.
//
// A kind whose template carries an enabled EntityBehaviour is driven by its
// behaviour graph once it is in the arena (after its drive through a gate,
// or at once where a pattern placed it): it no longer roams, but it still
// picks up weapons, fights, takes hits and scores. It tells its graph
// what the graph cannot see for itself: a hit by the player's weapon
// (interrupt "Hit"), a weapon picked up (interrupt "Armed"), the end of a
// hit (command "Recovered", sent while the bot is not hit) and whether the
// player is armed (choice "PlayerArmed": A when armed). A dead bot's graph
// stands still.

#include "Weapon.h"

#include "behaviour/EntityBehaviour.h"
#include "services/PooledObject.h"
#include "spawning/SpawnController.h"

#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/particles/Particles.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"

#include <vector>

namespace game {

class EnemyBot : public PooledObject {
    ENGINE_TYPE(EnemyBot, PooledObject)
public:
    EnemyBot();

    static constexpr const char* kHitState = "Enemy Bot Hit";
    static constexpr const char* kDeadState = "Enemy Bot Dead";
    // Within this distance of its target a bot picks the next one.
    static constexpr float kTargetReachedDistance = 0.3f;

    // Ready for a new life: weapons dropped, unhurt, waiting to drive in.
    void Setup() override;
    // Back into its pool; the world counts one bot fewer and forgets its kind.
    void ReturnToPool() override;

    // The entry move, once the starting light reports the game ready.
    void MoveToInitialMovementPoint();
    // Animation entry points.
    void ResetEnemySpeed();
    void PlayEnemyBotDeathSound();
    void PlayEnemyBotDyingSound();
    void PlayConfettiBurstParticles();
    void EndHit();
    // A graph's tell: the outline glows hot for a moment.
    void FlashWarning();

    // What a driving graph hears from the bot.
    static constexpr const char* kHitInterrupt = "Hit";
    static constexpr const char* kArmedInterrupt = "Armed";
    static constexpr const char* kRecoveredCommand = "Recovered";
    static constexpr const char* kPlayerArmedChoice = "PlayerArmed";

    // The bot's kind runs a behaviour graph instead of roaming.
    bool DrivenByBehaviour() const { return _behaviour.Get() != nullptr; }

    PoolType::ObjectType BotType() const { return _botType; }
    float NumHitsTaken() const { return _numHitsTaken; }
    float MaxNumHitsTaken() const { return _maxNumHitsTaken; }
    bool IsEnemyBotHit() const { return _isEnemyBotHit; }
    bool IsEnemyBotDead() const { return _isEnemyBotDead; }
    bool IsArrivedInitialMovementPoint() const { return _isArrivedInitialMovementPoint; }
    bool IsWeaponSocketOneOccupied() const { return _isWeaponSocketOneOccupied; }
    bool IsWeaponSocketTwoOccupied() const { return _isWeaponSocketTwoOccupied; }
    int SocketCount() const { return static_cast<int>(_weaponSocketTransformList.size()); }
    const std::vector<engine::Ref<Weapon>>& WeaponList() const { return _weaponList; }
    engine::Transform* TargetMovementPoint() const { return _targetMovementPoint.Get(); }
    float EnemyBotMovementSpeed() const { return _enemyBotMovementSpeed; }
    engine::Collider2D* ParentCollider() const { return _parentCollider.Get(); }

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnTriggerBegin(const engine::Contact& contact) override;
    void OnTriggerStay(const engine::Contact& contact) override;
    void OnCollisionBegin(const engine::Contact& contact) override;
    void OnCollisionStay(const engine::Contact& contact) override;

private:
    using PointList = std::vector<engine::Ref<engine::Transform>>;

    void PlayAreaBounds();
    void TakeMissingAreaBounds();
    void WeaponPositions();
    void HitAndDeath();
    void Roam();
    void WheelsTurning();
    bool TryPickUpWeapon(engine::SceneObject& other);
    void TakeSocket(int index, engine::SceneObject& weaponObject, float animationSpeed, float scaleAmount);
    void HandleHit(const engine::Contact& contact);
    void HealthCheck();
    void NewTargetFrom(const PointList& points);
    void ReturnHeldWeapons();
    void StopHeldWeapons();
    void SetColliderEnabled(bool enabled);
    void TellBehaviour();
    // Drives in from a gate (true) or, placed elsewhere, starts where it is.
    bool EnterArena();
    void UpdateFlash();
    bool IsOwnSocket(const engine::Transform* parent) const;

    static void Show(const engine::Ref<engine::SceneObject>& object, bool shown);

    engine::Ref<engine::Transform> _enemyBotTransform;
    engine::Ref<engine::Animator> _enemyBotAnimator;
    engine::Ref<engine::Rigidbody2D> _enemyBotRigidbody;
    engine::Ref<engine::Collider2D> _parentCollider;
    engine::Ref<engine::Collider2D> _childColliders;
    engine::Ref<engine::Transform> _upperAreaBoundTransform;
    engine::Ref<engine::Transform> _lowerAreaBoundTransform;
    engine::Ref<engine::Transform> _leftAreaBoundTransform;
    engine::Ref<engine::Transform> _rightAreaBoundTransform;
    // Set once the bot is inside the edges on its way in; cleared by Setup().
    bool _insideAreaBounds = false;
    float _originalMovementSpeed = 2.0f;
    float _originalRotationSpeed = 5.0f;
    float _enemyBotMovementSpeed = 2.0f;
    float _enemyBotRotationSpeed = 5.0f;
    bool _isArrivedInitialMovementPoint = false;
    engine::Ref<engine::Transform> _targetMovementPoint;
    int _movementPointIndex = 0;
    float _numHitsTaken = 0.0f;
    float _maxNumHitsLightSmoke = 1.0f;
    float _maxNumHitsDarkSmoke = 2.0f;
    float _maxNumHitsTaken = 3.0f;
    bool _isEnemyBotHit = false;
    float _enemyBotDeathTimer = 0.0f;
    float _enemyBotDeathTimerMax = 1.0f;
    bool _isEnemyBotDead = false;
    engine::Ref<engine::SceneObject> _fireDamage;
    bool _isWeaponSocketOneOccupied = false;
    bool _isWeaponSocketTwoOccupied = false;
    std::vector<engine::Ref<engine::Transform>> _weaponSocketTransformList;
    engine::Ref<engine::SpriteRenderer> _botLines;
    engine::Ref<engine::SpriteRenderer> _botFill;
    engine::Ref<engine::SceneObject> _weaponSocketOne;
    engine::Ref<engine::SceneObject> _lightSmoke;
    engine::Ref<engine::SceneObject> _darkSmoke;
    engine::Ref<engine::SceneObject> _particle;
    engine::Ref<engine::ParticleSystem> _confettiBurstParticleSystem;
    engine::Ref<engine::SpriteRenderer> _explosionSpriteRenderer;
    engine::Ref<engine::SceneObject> _explosionObject;
    engine::Ref<engine::SpriteRenderer> _spawnSpriteRenderer;
    engine::Ref<engine::SceneObject> _spawnObject;
    PoolType::ObjectType _botType = PoolType::ObjectType::Unassigned;
    std::vector<engine::Ref<engine::SceneObject>> _weaponObjectList;
    std::vector<engine::Ref<Weapon>> _weaponList;
    SpawnController::WeaponType _weaponType = SpawnController::WeaponType::Any;
    engine::Ref<engine::SceneObject> _wheelContainer;
    engine::Ref<engine::Animator> _wheelOneAnimator;
    engine::Ref<engine::Animator> _wheelTwoAnimator;
    engine::Ref<engine::SceneObject> _bumperOne;
    engine::Ref<engine::SceneObject> _weaponSocketTwo;
    // Set when the template's behaviour is enabled: the graph drives.
    engine::Ref<EntityBehaviour> _behaviour;
    float _behaviourHoldTimer = 0.0f;
    float _flashTimer = 0.0f;
    float _flashSeconds = 0.35f;
};

} // namespace game
