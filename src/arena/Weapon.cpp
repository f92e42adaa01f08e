/*
 * Runs the life of a pooled weapon. Setup makes it ready to lie free and stamps it with the
 * current game's number, a pickup changes its scale and animation speed, and ReturnToPool resets
 * it, counts it out and hands it back. The tag links these stages: OnTriggerStay acts only between
 * two weapons that both carry the free tag. The scale taken in OnCreated is what both Setup and
 * ReturnToPool restore.
 */
#include "Weapon.h"

#include "SawBladeWeapon.h"

#include "flow/WorldController.h"
#include "services/PoolController.h"

#include "engine/Reflect.h"
#include "engine/physics/Physics.h"

namespace game {

namespace {

constexpr const char* kFreeTag = "Weapon";
constexpr const char* kWeaponEquipped = "isWeaponEquipped";
constexpr const char* kReset = "reset";

void Enable(const engine::Ref<engine::SpriteRenderer>& renderer, bool enabled) {
    if (engine::SpriteRenderer* r = renderer.Get()) {
        r->SetEnabled(enabled);
    }
}

} // namespace

void Weapon::Describe(engine::TypeBuilder<Weapon>& type) {
    type.Field("_weaponSocketSpriteRenderer", &Weapon::_weaponSocketSpriteRenderer)
        .Field("_weaponType", &Weapon::_weaponType)
        .Field("_weaponPoolType", &Weapon::_weaponPoolType)
        .Field("_poofParticleSystem", &Weapon::_poofParticleSystem)
        .Field("_weaponBubbleSpriteRenderer", &Weapon::_weaponBubbleSpriteRenderer)
        .Field("_weaponBubbleObject", &Weapon::_weaponBubbleObject)
        .Operation("AnimateWeapon", &Weapon::AnimateWeapon)
        .Operation("StopWeaponAnimation", &Weapon::StopWeaponAnimation)
        .Operation("StopWeaponsOnDeath", &Weapon::StopWeaponsOnDeath);
}
ENGINE_DEFINE_TYPE(Weapon)

void Weapon::OnCreated() {
    _weaponTransform = &GetTransform();
    _weaponAnimator = GetComponent<engine::Animator>();
    _weaponSpriteRenderer = GetComponent<engine::SpriteRenderer>();
    _collider2D = GetComponent<engine::BoxCollider2D>();
    // Only the circular saw looks for a blade, among inactive children too. For other types the
    // reference stays empty and the blade calls further down do nothing.
    if (_weaponType == SpawnController::WeaponType::CircularSaw) {
        _sawBladeWeapon = Object().GetComponentInChildren<SawBladeWeapon>(engine::IncludeInactive::Yes);
    }
    // Pickups multiply the current scale, so the original must be kept. Without it, a factor of
    // 1.2 in two lendings would add up to 1.44.
    _scaleSize = GetTransform().LocalScale();
}

// The colour is reset as well as the object hidden, so a tint from an earlier use does not show
// when the bubble next appears.
void Weapon::SetBubbleHidden() {
    if (engine::SpriteRenderer* bubble = _weaponBubbleSpriteRenderer.Get()) {
        bubble->SetColor(engine::Color::White());
    }
    if (engine::SceneObject* bubble = _weaponBubbleObject.Get()) {
        bubble->SetActive(false);
    }
}

void Weapon::Setup() {
    engine::Animator* animator = _weaponAnimator.Get();
    if (engine::BoxCollider2D* collider = _collider2D.Get()) {
        collider->SetEnabled(true);
    }
    if (animator != nullptr) {
        // StopWeaponsOnDeath leaves the speed at 0 and pickups set their own, so a reused weapon
        // would otherwise stay frozen or keep its last holder's pace.
        animator->SetSpeed(1.0f);
        animator->SetTrigger(kReset);
    }
    Enable(_weaponSpriteRenderer, true);
    Enable(_weaponSocketSpriteRenderer, true);
    SetBubbleHidden();
    if (engine::SpriteRenderer* socket = _weaponSocketSpriteRenderer.Get()) {
        socket->SetColor(engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    }
    if (SawBladeWeapon* blade = _sawBladeWeapon.Get()) {
        blade->TurnOffSawBlade();
    }
    Object().SetTag(kFreeTag);
    if (animator != nullptr) {
        animator->Rebind();
        // Set after Rebind, so that this is the last word on the equipped state.
        animator->SetBool(kWeaponEquipped, false);
    }
    if (engine::ParticleSystem* poof = _poofParticleSystem.Get()) {
        poof->Play();
    }
    GetTransform().SetLocalScale(_scaleSize);
    const WorldController* world = WorldController::Instance();
    // With no world there is no number. ReturnToPool then leaves the count alone, because an empty
    // optional never equals a game number.
    _lentInGame = world != nullptr ? std::optional(world->GameNumber()) : std::nullopt;
}

void Weapon::ReturnToPool() {
    if (engine::BoxCollider2D* collider = _collider2D.Get()) {
        // Switched off before anything else. If this weapon leaves because of an overlap, its
        // partner finds the collider disabled in OnTriggerStay and stays in the arena.
        collider->SetEnabled(false);
    }
    Object().SetTag(kFreeTag);
    engine::Animator* animator = _weaponAnimator.Get();
    if (animator != nullptr) {
        animator->SetTrigger(kReset);
    }
    SetBubbleHidden();
    if (animator != nullptr) {
        animator->SetBool(kWeaponEquipped, false);
    }
    engine::Transform& transform = GetTransform();
    transform.SetPositionAndRotation(engine::Vector3(), engine::Quaternion::Identity());
    transform.SetLocalScale(_scaleSize);
    // Only the game that lent the weapon counts it back: one left over from an
    // earlier game (under a bot the state's clearing put away) must not lower
    // the new game's count, whatever order the pools were cleared in.
    if (WorldController* world = WorldController::Instance();
        world != nullptr && _lentInGame == world->GameNumber()) {
        // A weapon lent in game 4 and returned in game 4 lowers the count by one; returned in game
        // 5 it changes nothing.
        world->SetTotalNumOfWeaponsInPlay(world->TotalNumOfWeaponsInPlay() - 1);
    }
    // Clearing the stamp ties the count to one lending: until Setup stamps the weapon again, a
    // return cannot lower it.
    _lentInGame.reset();
    // The pool comes last, so the weapon it receives is already reset.
    if (PoolController* pools = PoolController::Instance()) {
        pools->ReturnPooledObject(_weaponPoolType, &Object());
    }
}

void Weapon::AnimateWeapon() {
    if (engine::Animator* animator = _weaponAnimator.Get()) {
        animator->SetBool(kWeaponEquipped, true);
    }
    if (SawBladeWeapon* blade = _sawBladeWeapon.Get()) {
        blade->TurnOnSawBlade();
    }
}

void Weapon::StopWeaponAnimation() {
    if (engine::Animator* animator = _weaponAnimator.Get()) {
        animator->SetBool(kWeaponEquipped, false);
    }
    if (SawBladeWeapon* blade = _sawBladeWeapon.Get()) {
        blade->TurnOffSawBlade();
    }
}

// Speed 0 holds the swing in its present pose, and the equipped switch is left as it is, unlike in
// StopWeaponAnimation. Setup turns collider and speed back on.
void Weapon::StopWeaponsOnDeath() {
    if (engine::BoxCollider2D* collider = _collider2D.Get()) {
        collider->SetEnabled(false);
    }
    if (engine::Animator* animator = _weaponAnimator.Get()) {
        animator->SetSpeed(0.0f);
    }
    if (SawBladeWeapon* blade = _sawBladeWeapon.Get()) {
        blade->TurnOffSawBlade();
    }
}

// Scales from the present size, not from the original: calling it twice with 1.5 and no Setup
// between gives 2.25 times the size.
void Weapon::ScaleUpWeaponsForPlayer(float scaleAmount, float speed) {
    engine::Transform& transform = GetTransform();
    transform.SetLocalScale(transform.LocalScale() * scaleAmount);
    if (engine::Animator* animator = _weaponAnimator.Get()) {
        animator->SetSpeed(speed);
    }
}

// Mind the order of the arguments: speed comes first and scale second, the reverse of
// ScaleUpWeaponsForPlayer.
void Weapon::SlowDownWeaponsForBots(float amount, float scaleAmount) {
    engine::Transform& transform = GetTransform();
    transform.SetLocalScale(transform.LocalScale() * scaleAmount);
    if (engine::Animator* animator = _weaponAnimator.Get()) {
        animator->SetSpeed(amount);
    }
}

// Once either weapon has been given a holder's tag the overlap is ignored, so a held weapon can
// sweep over a free one without sending it away.
void Weapon::OnTriggerStay(const engine::Contact& contact) {
    engine::SceneObject* other = contact.otherObject;
    if (other == nullptr || !Object().CompareTag(kFreeTag) || !other->CompareTag(kFreeTag)) {
        return;
    }
    // Both weapons of an overlapping pair hear the same step; the first to
    // leave takes the overlap with it, so one of the two stays in the arena.
    if (!other->ActiveInHierarchy() || contact.otherCollider == nullptr ||
        !contact.otherCollider->Enabled()) {
        return;
    }
    ReturnToPool();
}

} // namespace game
