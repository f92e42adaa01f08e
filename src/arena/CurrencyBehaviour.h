#pragma once
// The bolt coin, lent by its pool. While a game is being played it counts its
// life: from _coinDespawnWarning seconds on it shows its warning
// ("isCoinDespawning"), at _coinLifeTimerMax it vanishes with the Despawn
// effect. The player's robot (tag "Player") driving over it collects one coin,
// saved at once, with the Poof effect.

#include "services/PooledObject.h"

#include "engine/Handle.h"
#include "engine/animation/Animation.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"

namespace game {

class CurrencyBehaviour : public PooledObject {
    ENGINE_TYPE(CurrencyBehaviour, PooledObject)
public:
    void Setup() override;
    void ReturnToPool() override;

    bool IsCoinSpawned() const { return _isCoinSpawned; }
    float CoinLifeTimer() const { return _coinLifeTimer; }
    float CoinDespawnWarning() const { return _coinDespawnWarning; }
    float CoinLifeTimerMax() const { return _coinLifeTimerMax; }

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnTriggerBegin(const engine::Contact& contact) override;

private:
    engine::Ref<engine::Animator> _coinAnimator;
    engine::Ref<engine::SpriteRenderer> _coinSpriteRenderer;
    bool _isCoinSpawned = false;
    float _coinLifeTimer = 0.0f;
    float _coinDespawnWarning = 6.0f;
    float _coinLifeTimerMax = 9.0f;
    // Kept for the designer; no operation reads them.
    float _collectionTimer = 0.0f;
    float _collectionTimerMax = 0.0f;
    engine::Ref<engine::SpriteRenderer> _underglowSpriteRenderer;
    engine::Ref<engine::Collider2D> _collider2D;
};

} // namespace game
