#pragma once
// The player robot's body: what gets hit. It owns the robot's health, lives
// and weapon, so every way of losing (weapons, blades, spikes) ends in one
// place that decides between a restart at the gate and the end of the game.
// An enemy weapon counts once per hit state, so one swing is one hit.

#include "services/AudioController.h"
#include "spawning/SpawnController.h"

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

class Weapon;

class PlayerBody : public engine::Component {
    ENGINE_TYPE(PlayerBody, engine::Component)
public:
    PlayerBody();

    static PlayerBody* Instance() { return _instance.Get(); }

    // A new game: all lives back, the markers white, and everything of the
    // lost-life reset.
    void Setup();
    // The body's sprite becomes the equipped shop item's.
    void EquipShopItems();
    bool IsWeaponEquipped() const { return _isWeaponEquipped; }
    bool IsPlayerDead() const { return _isPlayerDead; }
    void SetIsPlayerDead(bool dead) { _isPlayerDead = dead; }

    bool IsPlayerHit() const { return _isPlayerHit; }
    int NumHitsTaken() const { return _numHitsTaken; }
    int PlayerCurrentLife() const { return _playerCurrrentLife; }
    int PlayerTotalLifeMax() const { return _playerTotalLifeMax; }
    float PlayerHitTimer() const { return _playerHitTimer; }
    float PlayerDeathTimer() const { return _playerDeathTimer; }
    // What dealt the last counted hit: "Wall Blade", "Wall Spikes", or the
    // kind of bot whose weapon it was ("Enemy Weapon: SpearheadBot"); empty
    // until the first hit. For run reports.
    const std::string& LastHitCause() const { return _lastHitCause; }
    SpawnController::WeaponType GetWeaponType() const { return _weaponType; }
    const std::vector<engine::Ref<engine::SceneObject>>& WeaponObjectList() const {
        return _weaponObjectList;
    }
    const std::vector<engine::Ref<Weapon>>& WeaponList() const { return _weaponList; }
    const std::vector<engine::Ref<engine::Transform>>& WeaponSocketTransformList() const {
        return _weaponSocketTransformList;
    }

    // The overlay colour a life marker takes when its life is lost.
    static engine::Color LostLifeOverlayColor();

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnTriggerBegin(const engine::Contact& contact) override;
    void OnCollisionBegin(const engine::Contact& contact) override;

private:
    void HitTimer();
    void DeathTimer();
    void HealthCheck();
    void ResetPlayerAfterLifeLost();
    void PickUpWeapon(engine::SceneObject& weaponObject);
    void ReturnHeldWeapon();
    void ShowObject(const engine::Ref<engine::SceneObject>& object, bool show) const;
    void SetPlayerAnimatorBool(const char* parameter, bool value) const;

    bool GamePlaying() const;
    void PlaySound(AudioController::SoundEffectType soundEffectType) const;

    static inline engine::Ref<PlayerBody> _instance;

    engine::Ref<engine::Transform> _playerBodyTransform;
    engine::Ref<engine::SpriteRenderer> _playerBodySpriteRenderer;
    engine::Ref<engine::Rigidbody2D> _playerBodyRigidbody;
    std::vector<engine::Ref<engine::Transform>> _weaponSocketTransformList;
    float _weaponScaleAmount = 1.0f;
    float _weaponSpeedAmount = 1.0f;
    bool _isWeaponEquipped = false;
    std::vector<engine::Ref<engine::SceneObject>> _weaponObjectList;
    std::vector<engine::Ref<Weapon>> _weaponList;
    SpawnController::WeaponType _weaponType = SpawnController::WeaponType::Axe;
    int _numHitsTaken = 0;
    int _maxNumHitsLightSmoke = 0;
    int _maxNumHitsDarkSmoke = 0;
    int _maxNumHitsTaken = 0;
    float _playerHitTimer = 0.0f;
    float _playerHitTimerMax = 0.0f;
    float _playerDeathTimer = 0.0f;
    float _playerDeathTimerMax = 0.0f;
    int _playerCurrrentLife = 0;
    int _playerTotalLifeMax = 2;
    bool _isPlayerHit = false;
    bool _isPlayerDead = false;
    std::string _lastHitCause;
    engine::Ref<engine::ui::Image> _healthImageA;
    engine::Ref<engine::ui::Image> _healthImageB;
    engine::Ref<engine::ui::Image> _healthImageChildA;
    engine::Ref<engine::ui::Image> _healthImageChildB;
    engine::Ref<engine::SceneObject> _battleScarOne;
    engine::Ref<engine::SceneObject> _battleScarTwo;
    engine::Ref<engine::SceneObject> _battleScarThree;
    engine::Ref<engine::SceneObject> _battleScarFour;
    engine::Ref<engine::SceneObject> _battleScarFive;
    engine::Ref<engine::SceneObject> _lightSmoke;
    engine::Ref<engine::SceneObject> _darkSmoke;
    // The game whose full hearts are shown; none before the first set-up.
    std::optional<std::uint32_t> _heartsFilledForGame;
};

} // namespace game
