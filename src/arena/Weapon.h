#pragma once
// A pooled melee weapon. It keeps no score of its own: its tag says whose it
// is, and the robots count the hits, so a weapon changing hands needs nothing
// but a new tag. The scale it was made with is restored on every reuse,
// because pickups scale it relative to what it is.

#include "services/PooledObject.h"
#include "spawning/SpawnController.h"

#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "engine/animation/Animation.h"
#include "engine/particles/Particles.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"

#include <cstdint>
#include <optional>

namespace game {

class SawBladeWeapon;

class Weapon : public PooledObject {
    ENGINE_TYPE(Weapon, PooledObject)
public:
    // Ready to lie free: collider on, idle, tag "Weapon", poof played, scale restored.
    void Setup() override;
    // Back into its pool, lowering the world's count of weapons in play.
    void ReturnToPool() override;

    // The swing starts; a saw blade spins.
    void AnimateWeapon();
    // The swing stops; a saw blade stops.
    void StopWeaponAnimation();
    // Its holder died: collider off, frozen, saw blade stopped.
    void StopWeaponsOnDeath();
    // The player's pickup: scale times `scaleAmount`, animation speed `speed`.
    void ScaleUpWeaponsForPlayer(float scaleAmount, float speed);
    // A bot's pickup: animation speed `amount`, scale times `scaleAmount`.
    void SlowDownWeaponsForBots(float amount, float scaleAmount);

    SpawnController::WeaponType WeaponType() const { return _weaponType; }
    PoolType::ObjectType WeaponPoolType() const { return _weaponPoolType; }
    engine::BoxCollider2D* Collider() const { return _collider2D.Get(); }
    engine::Animator* WeaponAnimator() const { return _weaponAnimator.Get(); }
    const engine::Vector3& ScaleSize() const { return _scaleSize; }

protected:
    void OnCreated() override;
    void OnTriggerStay(const engine::Contact& contact) override;

private:
    void SetBubbleHidden();

    engine::Ref<engine::Transform> _weaponTransform;
    engine::Ref<engine::Animator> _weaponAnimator;
    engine::Ref<engine::SpriteRenderer> _weaponSpriteRenderer;
    engine::Ref<engine::SpriteRenderer> _weaponSocketSpriteRenderer;
    engine::Ref<engine::BoxCollider2D> _collider2D;
    engine::Ref<SawBladeWeapon> _sawBladeWeapon;
    SpawnController::WeaponType _weaponType = SpawnController::WeaponType::Any;
    PoolType::ObjectType _weaponPoolType = PoolType::ObjectType::Unassigned;
    engine::Ref<engine::ParticleSystem> _poofParticleSystem;
    engine::Vector3 _scaleSize{1.0f, 1.0f, 1.0f};
    // The game (WorldController::GameNumber) this lending belongs to; none once returned.
    std::optional<std::uint32_t> _lentInGame;
    engine::Ref<engine::SpriteRenderer> _weaponBubbleSpriteRenderer;
    engine::Ref<engine::SceneObject> _weaponBubbleObject;
};

} // namespace game
