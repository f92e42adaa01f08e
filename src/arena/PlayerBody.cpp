/*
 * Keeps the state of the player's robot body: hits, lives, the held weapon and the look that goes
 * with them. Contacts raise _numHitsTaken and set _isPlayerHit, and HealthCheck turns the count
 * into scars, smoke and at last _isPlayerDead. While a game is being played, OnFrame works both
 * flags off through timers and then copies the position of PlayerController's transform. When the
 * death timer runs out a life goes, and either the game is over or body and PlayerController are
 * reset. Setup refills the lives and goes through the same reset.
 */
#include "PlayerBody.h"

#include "ArenaEvents.h"
#include "EnemyBot.h"
#include "PlayerController.h"
#include "Weapon.h"

#include "camera/CameraController.h"
#include "common/ColorExtension.h"
#include "common/SingleInstance.h"
#include "flow/ShopConfiguration.h"
#include "flow/WorldController.h"
#include "save/SaveGameController.h"
#include "services/EntityKinds.h"

#include "engine/Reflect.h"
#include "engine/Time.h"
#include "engine/animation/Animation.h"
#include "engine/physics/Physics.h"

namespace game {

void PlayerBody::Describe(engine::TypeBuilder<PlayerBody>& type) {
    using C = PlayerBody;
    // _weaponList is not registered here: PickUpWeapon fills it from _weaponObjectList, so the two
    // lists must be filled and cleared together.
    type.Field("_weaponSocketTransformList", &C::_weaponSocketTransformList)
        .Field("_weaponScaleAmount", &C::_weaponScaleAmount)
        .Field("_weaponSpeedAmount", &C::_weaponSpeedAmount)
        .Field("_isWeaponEquipped", &C::_isWeaponEquipped)
        .Field("_weaponObjectList", &C::_weaponObjectList)
        .Field("_weaponType", &C::_weaponType)
        .Field("_numHitsTaken", &C::_numHitsTaken)
        .Field("_maxNumHitsLightSmoke", &C::_maxNumHitsLightSmoke)
        .Field("_maxNumHitsDarkSmoke", &C::_maxNumHitsDarkSmoke)
        .Field("_maxNumHitsTaken", &C::_maxNumHitsTaken)
        .Field("_playerHitTimer", &C::_playerHitTimer)
        .Field("_playerHitTimerMax", &C::_playerHitTimerMax)
        .Field("_playerDeathTimer", &C::_playerDeathTimer)
        .Field("_playerDeathTimerMax", &C::_playerDeathTimerMax)
        .Field("_playerCurrrentLife", &C::_playerCurrrentLife)
        .Field("_playerTotalLifeMax", &C::_playerTotalLifeMax)
        .Field("_isPlayerHit", &C::_isPlayerHit)
        .Field("_isPlayerDead", &C::_isPlayerDead)
        .Field("_healthImageA", &C::_healthImageA)
        .Field("_healthImageB", &C::_healthImageB)
        .Field("_healthImageChildA", &C::_healthImageChildA)
        .Field("_healthImageChildB", &C::_healthImageChildB)
        .Field("_battleScarOne", &C::_battleScarOne)
        .Field("_battleScarTwo", &C::_battleScarTwo)
        .Field("_battleScarThree", &C::_battleScarThree)
        .Field("_battleScarFour", &C::_battleScarFour)
        .Field("_battleScarFive", &C::_battleScarFive)
        .Field("_lightSmoke", &C::_lightSmoke)
        .Field("_darkSmoke", &C::_darkSmoke)
        .Operation("Setup", &C::Setup)
        .Operation("EquipShopItems", &C::EquipShopItems);
}
ENGINE_DEFINE_TYPE(PlayerBody)

// Room made with the robot for what its first pickup and first hit write.
PlayerBody::PlayerBody() {
    _weaponObjectList.reserve(2);
    _weaponList.reserve(2);
    // "Enemy Weapon: " takes 14 of these 48 characters, which leaves 34 for the name of a kind
    // before the text has to grow.
    _lastHitCause.reserve(48);
}

namespace {

constexpr const char* kPlayerHit = "isPlayerHit";
constexpr const char* kPlayerDead = "isPlayerDead";
constexpr const char* kFreeWeaponTag = "Weapon";
constexpr const char* kPlayerWeaponTag = "Player Weapon";
constexpr const char* kEnemyWeaponTag = "Enemy Weapon";
constexpr const char* kWallBladeTag = "Wall Blade";
constexpr const char* kWallSpikesTag = "Wall Spikes";

// An image that is not set is skipped, so a body without its health images still runs. The hex
// text carries alpha in its last two digits: "#FFFFFF00" is fully transparent.
void SetImageColor(const engine::Ref<engine::ui::Image>& image, std::string_view hex) {
    if (engine::ui::Image* target = image.Get()) {
        target->SetColor(ColorExtension::HexToColor(hex));
    }
}

} // namespace

engine::Color PlayerBody::LostLifeOverlayColor() {
    // A lost life's marker shows its overlay in a deep warning red.
    return ColorExtension::HexToColor("#E0282CFF");
}

void PlayerBody::OnCreated() {
    // A body that does not get the claim stops here with its references unset, so OnFrame moves
    // nothing for it and EquipShopItems is not reached.
    if (!ClaimSingleInstance(_instance, *this)) {
        return;
    }
    _playerBodyTransform = &GetTransform();
    // Must be set before EquipShopItems below, which gives up without a renderer.
    _playerBodySpriteRenderer = GetComponent<engine::SpriteRenderer>();
    _playerBodyRigidbody = GetComponent<engine::Rigidbody2D>();
    // The save is loaded by now (its controller comes first), so the robot
    // wears its look from the very first frame of the menu.
    EquipShopItems();
}

void PlayerBody::OnFrame() {
    // Both timers stand still outside play, so a hit or a death that is under way goes on from the
    // same point when play resumes.
    if (!GamePlaying()) {
        return;
    }
    HitTimer();
    DeathTimer();
    const PlayerController* player = PlayerController::Instance();
    engine::Transform* own = _playerBodyTransform.Get();
    if (player != nullptr && player->PlayerTransform() != nullptr && own != nullptr) {
        // Comes after DeathTimer, so in the frame a life is lost the position is read after
        // ResetPlayerOnGameDeath has run.
        own->SetPosition(player->PlayerTransform()->Position());
    }
}

void PlayerBody::HitTimer() {
    if (!_isPlayerHit) {
        return;
    }
    SetPlayerAnimatorBool(kPlayerHit, true);
    _playerHitTimer += engine::Time::DeltaTime();
    // The state ends on the first frame whose sum reaches the maximum. Timer and flag are cleared
    // together because OnTriggerBegin wants both clear before it counts the next weapon hit.
    if (_playerHitTimer >= _playerHitTimerMax) {
        _playerHitTimer = 0.0f;
        SetPlayerAnimatorBool(kPlayerHit, false);
        _isPlayerHit = false;
    }
}

// Runs on each playing frame from the fatal hit until the timer is full: weapons are told to stop
// and the body is held at zero velocity every time, and only the last frame takes the life.
void PlayerBody::DeathTimer() {
    if (!_isPlayerDead) {
        return;
    }
    if (_isWeaponEquipped) {
        for (const engine::Ref<Weapon>& held : _weaponList) {
            if (Weapon* weapon = held.Get()) {
                weapon->StopWeaponsOnDeath();
            }
        }
    }
    _playerDeathTimer += engine::Time::DeltaTime();
    SetPlayerAnimatorBool(kPlayerDead, true);
    if (engine::Rigidbody2D* body = _playerBodyRigidbody.Get()) {
        body->SetVelocity(engine::Vector2::Zero());
    }
    if (_playerDeathTimer < _playerDeathTimerMax) {
        return;
    }
    // The life is taken off at the end of the death, so HealthCheck still sees the old number when
    // it picks a health image. With 2 lives the count drops to 1 and the body is reset; with 1 it
    // drops to 0 and the game is over.
    _playerCurrrentLife--;
    SetPlayerAnimatorBool(kPlayerDead, false);
    _playerDeathTimer = 0.0f;
    _isPlayerDead = false;
    if (_playerCurrrentLife <= 0) {
        if (WorldController* world = WorldController::Instance()) {
            world->GameOver();
        }
        // No reset on this path: hits, scars and the held weapon stay as they are until Setup
        // runs.
        return;
    }
    ResetPlayerAfterLifeLost();
    if (PlayerController* player = PlayerController::Instance()) {
        player->ResetPlayerOnGameDeath();
    }
}

void PlayerBody::OnTriggerBegin(const engine::Contact& contact) {
    engine::SceneObject* other = contact.otherObject;
    if (other == nullptr) {
        return;
    }
    // The tag matters as much as the component: PickUpWeapon changes it to kPlayerWeaponTag, so
    // the weapon already held is not picked up again on a later contact.
    if (other->GetComponent<Weapon>() != nullptr && other->Tag() == kFreeWeaponTag) {
        PlaySound(AudioController::SoundEffectType::CollectWeapon);
        PickUpWeapon(*other);
        return;
    }
    const PlayerController* player = PlayerController::Instance();
    // Enemy weapons do nothing to the player until the entry move is finished.
    if (other->Tag() == kEnemyWeaponTag && player != nullptr && player->IsArrivedInitialMovementPoint()) {
        // One hit per hit state: a swing that keeps touching does not count again.
        if (_playerHitTimer == 0.0f && !_isPlayerHit) {
            PlaySound(AudioController::SoundEffectType::PlayerHitByWeapon);
            _isPlayerHit = true;
            _numHitsTaken++;
            // The bot is looked up from the weapon through its parents. A weapon with no bot above
            // it, or a bot whose pool has no known kind, leaves the cause as plain "Enemy Weapon".
            const EnemyBot* bot = other->GetComponentInParent<EnemyBot>();
            const EntityKind* kind = bot != nullptr ? FindEntityKindOfPool(bot->BotType()) : nullptr;
            // Written into the kept text: a hit in the middle of play allocates nothing.
            _lastHitCause = kEnemyWeaponTag;
            if (kind != nullptr) {
                _lastHitCause += ": ";
                _lastHitCause += kind->name;
            }
        }
        // Also runs for a touch that did not count; the total is then unchanged and the same
        // stages are shown again.
        HealthCheck();
    }
}

// Wall hazards count on every new contact, without the hit-state and arrival checks of the weapon
// path. A contact during a running hit state adds a hit but does not restart _playerHitTimer.
void PlayerBody::OnCollisionBegin(const engine::Contact& contact) {
    const engine::SceneObject* other = contact.otherObject;
    if (other == nullptr || (other->Tag() != kWallBladeTag && other->Tag() != kWallSpikesTag)) {
        return;
    }
    PlaySound(AudioController::SoundEffectType::PlayerHitByHazard);
    if (CameraController* camera = CameraController::Instance()) {
        camera->ShakeCamera(0.3f, 0.5f, false);
    }
    _isPlayerHit = true;
    _numHitsTaken++;
    _lastHitCause = other->Tag() == kWallBladeTag ? kWallBladeTag : kWallSpikesTag;
    HealthCheck();
}

// The caller must have checked that the object carries a Weapon, as its type is read without a
// null test. A body with no socket ends up with empty lists.
void PlayerBody::PickUpWeapon(engine::SceneObject& weaponObject) {
    // The pickup knows one socket; a body with several takes nothing.
    if (_weaponSocketTransformList.size() > 1) {
        return;
    }
    if (_isWeaponEquipped) {
        // Has to come before the new weapon is added: it empties both lists, and the loops below
        // would otherwise take the old weapon in again.
        ReturnHeldWeapon();
    }
    _isWeaponEquipped = true;
    weaponObject.SetTag(kPlayerWeaponTag);
    _weaponType = weaponObject.GetComponent<Weapon>()->WeaponType();
    for (const engine::Ref<engine::Transform>& socket : _weaponSocketTransformList) {
        _weaponObjectList.push_back(&weaponObject);
        if (engine::Transform* at = socket.Get()) {
            weaponObject.GetTransform().SetParent(at, true);
            weaponObject.GetTransform().SetPosition(at->Position());
        }
    }
    for (const engine::Ref<engine::SceneObject>& held : _weaponObjectList) {
        if (engine::SceneObject* object = held.Get()) {
            _weaponList.push_back(object->GetComponent<Weapon>());
        }
    }
    for (const engine::Ref<Weapon>& held : _weaponList) {
        if (Weapon* weapon = held.Get()) {
            weapon->AnimateWeapon();
            weapon->ScaleUpWeaponsForPlayer(_weaponScaleAmount, _weaponSpeedAmount);
        }
    }
    ArenaEvents().Raised(ArenaEvent::WeaponPickedUp);
}

// Shows damage in steps at 2, 4, 6 and 8 hits, each early return cutting off the later ones: 5
// hits give scars one and two. The configured limits sit inside these steps, so light smoke needs
// at least 4 hits, and dark smoke and death at least 8, even where a limit is set lower.
void PlayerBody::HealthCheck() {
    if (_numHitsTaken < 2) {
        return;
    }
    ShowObject(_battleScarOne, true);
    if (_numHitsTaken < 4) {
        return;
    }
    ShowObject(_battleScarTwo, true);
    if (_numHitsTaken >= _maxNumHitsLightSmoke) {
        ShowObject(_lightSmoke, true);
    }
    if (_numHitsTaken < 6) {
        return;
    }
    ShowObject(_battleScarThree, true);
    if (_numHitsTaken < 8) {
        return;
    }
    ShowObject(_battleScarFour, true);
    if (_numHitsTaken >= _maxNumHitsDarkSmoke) {
        ShowObject(_darkSmoke, true);
    }
    if (_numHitsTaken >= _maxNumHitsTaken) {
        ShowObject(_battleScarFive, true);
        // The life being lost is still counted here: at 2 the A images are marked, at any other
        // number the B images.
        const bool firstLife = _playerCurrrentLife == 2;
        SetImageColor(firstLife ? _healthImageA : _healthImageB, "#6F6F6F88");
        if (engine::ui::Image* overlay = (firstLife ? _healthImageChildA : _healthImageChildB).Get()) {
            overlay->SetColor(LostLifeOverlayColor());
        }
        _isPlayerDead = true;
    }
}

void PlayerBody::ResetPlayerAfterLifeLost() {
    _numHitsTaken = 0;
    ShowObject(_lightSmoke, false);
    ShowObject(_darkSmoke, false);
    // Needs the lists still filled; the equipped flag is cleared separately below because
    // ReturnHeldWeapon leaves it alone.
    ReturnHeldWeapon();
    _weaponType = SpawnController::WeaponType::Axe;
    _isWeaponEquipped = false;
    ShowObject(_battleScarOne, false);
    ShowObject(_battleScarTwo, false);
    ShowObject(_battleScarThree, false);
    ShowObject(_battleScarFour, false);
    ShowObject(_battleScarFive, false);
    _isPlayerHit = false;
    _isPlayerDead = false;
    _playerHitTimer = 0.0f;
    _playerDeathTimer = 0.0f;
    // The timers clear these only when they run out, so a reset in the middle of a hit or death
    // must clear them itself.
    SetPlayerAnimatorBool(kPlayerHit, false);
    SetPlayerAnimatorBool(kPlayerDead, false);
}

void PlayerBody::Setup() {
    _playerCurrrentLife = _playerTotalLifeMax;
    ResetPlayerAfterLifeLost();
    // Every state change sets the body up, the one into game over too: the
    // hearts keep showing the lives of the game just played until the next
    // game starts.
    const WorldController* world = WorldController::Instance();
    const std::uint32_t game = world != nullptr ? world->GameNumber() : 0;
    // Hearts filled for game 3 stay as they are for each Setup under number 3, and the first one
    // under number 4 refills them. Without a WorldController the number is 0.
    if (_heartsFilledForGame == game) {
        return;
    }
    _heartsFilledForGame = game;
    SetImageColor(_healthImageA, "#FFFFFFB9");
    SetImageColor(_healthImageB, "#FFFFFFB9");
    SetImageColor(_healthImageChildA, "#FFFFFF00");
    SetImageColor(_healthImageChildB, "#FFFFFF00");
}

// Callers look after _isWeaponEquipped. With empty lists this does nothing, so a reset without a
// weapon is fine.
void PlayerBody::ReturnHeldWeapon() {
    // Each socket holds the same weapon, so it goes back once.
    if (!_weaponObjectList.empty()) {
        if (engine::SceneObject* held = _weaponObjectList.front().Get()) {
            if (Weapon* weapon = held->GetComponent<Weapon>()) {
                weapon->ReturnToPool();
            }
        }
    }
    _weaponObjectList.clear();
    _weaponList.clear();
}

void PlayerBody::ShowObject(const engine::Ref<engine::SceneObject>& object, bool show) const {
    engine::SceneObject* target = object.Get();
    // Only a real change reaches SetActive, since HealthCheck asks for the same scars again after
    // each further hit.
    if (target != nullptr && target->ActiveSelf() != show) {
        target->SetActive(show);
    }
}

// The animator belongs to PlayerController, not to this body; while either is absent the call is
// dropped, and the timers set their value again on the next frame.
void PlayerBody::SetPlayerAnimatorBool(const char* parameter, bool value) const {
    const PlayerController* player = PlayerController::Instance();
    if (engine::Animator* animator = player != nullptr ? player->PlayerAnimator() : nullptr) {
        animator->SetBool(parameter, value);
    }
}

void PlayerBody::EquipShopItems() {
    SaveGameController* save = SaveGameController::Instance();
    const ShopConfiguration* shop = ShopConfiguration::TryInstance();
    engine::SpriteRenderer* renderer = _playerBodySpriteRenderer.Get();
    if (save == nullptr || shop == nullptr || renderer == nullptr) {
        return;
    }
    // The item is looked up by what MendEquippedItem returns for the save data. If there is no
    // such item, or it has no sprite, the robot keeps the sprite it has.
    const ShopItemData* item = shop->Item(shop->MendEquippedItem(save->SaveGameData()));
    if (item != nullptr && item->ShopSprite) {
        renderer->SetSprite(item->ShopSprite.Get());
    }
}

// No WorldController counts as not playing, so the timers and the following of the player wait for
// one.
bool PlayerBody::GamePlaying() const {
    const WorldController* world = WorldController::Instance();
    return world != nullptr && world->GamePlaying();
}

void PlayerBody::PlaySound(AudioController::SoundEffectType soundEffectType) const {
    if (AudioController* audio = AudioController::Instance()) {
        audio->PlaySoundEffect(soundEffectType);
    }
}

} // namespace game
