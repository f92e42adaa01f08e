/*
 * Runs one bolt coin from being lent out to going back to its pool. Setup switches its collider
 * and sprites on and starts its life; from then on it ends either in OnFrame, when its time runs
 * out, or in OnTriggerBegin, when the player touches it. Both ends go through ReturnToPool, and
 * _isCoinSpawned tells OnFrame whether there is a life to count.
 */
#include "CurrencyBehaviour.h"

#include "ArenaEvents.h"

#include "flow/GameController.h"
#include "flow/WorldController.h"
#include "services/AudioController.h"
#include "services/PoolController.h"

#include "engine/Reflect.h"
#include "engine/Time.h"
#include "engine/physics/Physics.h"

namespace game {

void CurrencyBehaviour::Describe(engine::TypeBuilder<CurrencyBehaviour>& type) {
    type.Field("_coinDespawnWarning", &CurrencyBehaviour::_coinDespawnWarning)
        .Field("_coinLifeTimerMax", &CurrencyBehaviour::_coinLifeTimerMax)
        .Field("_collectionTimerMax", &CurrencyBehaviour::_collectionTimerMax)
        .Field("_underglowSpriteRenderer", &CurrencyBehaviour::_underglowSpriteRenderer);
}
ENGINE_DEFINE_TYPE(CurrencyBehaviour)

void CurrencyBehaviour::OnCreated() {
    _coinAnimator = GetComponent<engine::Animator>();
    _coinSpriteRenderer = GetComponent<engine::SpriteRenderer>();
    _collider2D = GetComponent<engine::Collider2D>();
}

// Undoes what ReturnToPool switched off; the collider in particular has to come back on, or the
// coin could not be collected.
void CurrencyBehaviour::Setup() {
    if (engine::Collider2D* collider = _collider2D.Get()) {
        collider->SetEnabled(true);
    }
    _isCoinSpawned = true;
    if (engine::SpriteRenderer* underglow = _underglowSpriteRenderer.Get()) {
        underglow->SetEnabled(true);
    }
    if (engine::SpriteRenderer* coin = _coinSpriteRenderer.Get()) {
        coin->SetEnabled(true);
    }
    _coinLifeTimer = 0.0f;
}

// The collider goes off and the flag drops before the pool takes the object, so a coin at rest
// neither meets the player nor ages.
void CurrencyBehaviour::ReturnToPool() {
    if (engine::Collider2D* collider = _collider2D.Get()) {
        collider->SetEnabled(false);
    }
    _isCoinSpawned = false;
    _coinLifeTimer = 0.0f;
    if (PoolController* pools = PoolController::Instance()) {
        pools->ReturnPooledObject(PoolType::ObjectType::BoltCoin, &Object());
    }
}

void CurrencyBehaviour::OnFrame() {
    const WorldController* world = WorldController::Instance();
    if (world == nullptr || !world->GamePlaying()) {
        return;
    }
    if (!_isCoinSpawned) {
        _coinLifeTimer = 0.0f;
        return;
    }
    _coinLifeTimer += engine::Time::DeltaTime();
    // The warning runs until the coin's life ends: with the defaults it starts at 6 seconds and
    // the coin goes at 9, leaving 3 seconds to fetch it.
    if (_coinLifeTimer >= _coinDespawnWarning) {
        if (engine::Animator* animator = _coinAnimator.Get()) {
            animator->SetBool("isCoinDespawning", true);
        }
    }
    if (_coinLifeTimer >= _coinLifeTimerMax) {
        // The effect is placed while the coin still stands at its spot, before the pool has it
        // back.
        _coinLifeTimer = 0.0f;
        _isCoinSpawned = false;
        if (PoolController* pools = PoolController::Instance()) {
            pools->PlayParticleSystemAtLocation(PoolType::EffectType::Despawn, GetTransform().Position());
        }
        ReturnToPool();
    }
}

void CurrencyBehaviour::OnTriggerBegin(const engine::Contact& contact) {
    if (contact.otherObject == nullptr || !contact.otherObject->CompareTag("Player")) {
        return;
    }
    if (AudioController* audio = AudioController::Instance()) {
        audio->PlaySoundEffect(AudioController::SoundEffectType::CoinCollected);
    }
    if (GameController* game = GameController::Instance()) {
        game->AddCoin(1, 0.0f);
    }
    // Raised by name for whoever has connected; the arena itself does not react to it.
    ArenaEvents().Raised(ArenaEvent::CoinCollected);
    if (PoolController* pools = PoolController::Instance()) {
        pools->PlayParticleSystemAtLocation(PoolType::EffectType::Poof, GetTransform().Position());
    }
    ReturnToPool();
}

} // namespace game
