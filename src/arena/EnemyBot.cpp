/*
 * Runs one pooled bot from its entrance to its wreck. Setup clears the last life; physics steps
 * then drive the bot in and move it, either by the behaviour graph, if it has one, or by Roam's
 * random waypoints. Contacts count hits, hand it weapons and change its waypoint, and HealthCheck
 * turns the count into smoke and death. Frames keep the bot in bounds, carry its weapons, play out
 * hit and death and feed the graph. The flags _isEnemyBotHit, _isEnemyBotDead and
 * _isArrivedInitialMovementPoint tie these parts together.
 */
#include "EnemyBot.h"

#include "ArenaEvents.h"
#include "PlayerController.h"
#include "SpawnpointManager.h"
#include "StartingLight.h"

#include "flow/GameController.h"
#include "flow/WorldController.h"
#include "services/AudioController.h"
#include "services/PoolController.h"

#include "engine/MathUtil.h"
#include "engine/Quaternion.h"
#include "engine/Random.h"
#include "engine/Reflect.h"
#include "engine/Time.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"

#include <algorithm>

namespace game {

namespace {

// A squared length, so it stands for 0.00001 units. The same bound decides when a velocity or a
// direction counts as zero.
constexpr float kSamePointSquaredDistance = 1e-10f;
// Length of the drive through a gate, and also how long a behaviour graph is held back meanwhile;
// the two have to stay equal, or the graph would steer against the tween.
constexpr float kEntryTweenSeconds = 1.0f;
constexpr int kScoreTwoSockets = 3;
constexpr int kScoreOneSocket = 1;
constexpr float kScoreCountSeconds = 0.5f;

// A scene without a controller counts as not playing, which leaves the bot idle.
bool GamePlaying() {
    const WorldController* world = WorldController::Instance();
    return world != nullptr && world->GamePlaying();
}

bool GameIsReady() {
    const StartingLight* light = StartingLight::Instance();
    return light != nullptr && light->IsGameReady();
}

// A static list, so that PointsOf can return a reference that stays valid when there is no
// manager.
const SpawnpointManager::PointList& NoPoints() {
    static const SpawnpointManager::PointList none;
    return none;
}

// Takes the manager's getter as a member pointer, so the check for an absent manager stands in one
// place. Callers get an empty list then and need to handle just that.
const SpawnpointManager::PointList& PointsOf(const SpawnpointManager::PointList& (SpawnpointManager::*list)()
                                                 const) {
    const SpawnpointManager* manager = SpawnpointManager::Instance();
    return manager != nullptr ? (manager->*list)() : NoPoints();
}

void PlaySound(AudioController::SoundEffectType sound) {
    if (AudioController* audio = AudioController::Instance()) {
        audio->PlaySoundEffect(sound);
    }
}

bool SamePoint(const engine::Vector3& a, const engine::Vector3& b) {
    return (a - b).SqrMagnitude() < kSamePointSquaredDistance;
}

} // namespace

// The strings are the names data uses for these members, so renaming one cuts the data off from
// it. Several operations, EndHit and FlashWarning among them, have no caller inside this class and
// are offered here by name.
void EnemyBot::Describe(engine::TypeBuilder<EnemyBot>& type) {
    type.Field("_upperAreaBoundTransform", &EnemyBot::_upperAreaBoundTransform)
        .Field("_lowerAreaBoundTransform", &EnemyBot::_lowerAreaBoundTransform)
        .Field("_leftAreaBoundTransform", &EnemyBot::_leftAreaBoundTransform)
        .Field("_rightAreaBoundTransform", &EnemyBot::_rightAreaBoundTransform)
        .Field("_originalMovementSpeed", &EnemyBot::_originalMovementSpeed)
        .Field("_originalRotationSpeed", &EnemyBot::_originalRotationSpeed)
        .Field("_maxNumHitsLightSmoke", &EnemyBot::_maxNumHitsLightSmoke)
        .Field("_maxNumHitsDarkSmoke", &EnemyBot::_maxNumHitsDarkSmoke)
        .Field("_maxNumHitsTaken", &EnemyBot::_maxNumHitsTaken)
        .Field("_enemyBotDeathTimerMax", &EnemyBot::_enemyBotDeathTimerMax)
        .Field("_fireDamage", &EnemyBot::_fireDamage)
        .Field("_weaponSocketTransformList", &EnemyBot::_weaponSocketTransformList)
        .Field("_botLines", &EnemyBot::_botLines)
        .Field("_botFill", &EnemyBot::_botFill)
        .Field("_weaponSocketOne", &EnemyBot::_weaponSocketOne)
        .Field("_lightSmoke", &EnemyBot::_lightSmoke)
        .Field("_darkSmoke", &EnemyBot::_darkSmoke)
        .Field("_particle", &EnemyBot::_particle)
        .Field("_confettiBurstParticleSystem", &EnemyBot::_confettiBurstParticleSystem)
        .Field("_explosionSpriteRenderer", &EnemyBot::_explosionSpriteRenderer)
        .Field("_explosionObject", &EnemyBot::_explosionObject)
        .Field("_spawnSpriteRenderer", &EnemyBot::_spawnSpriteRenderer)
        .Field("_spawnObject", &EnemyBot::_spawnObject)
        .Field("_botType", &EnemyBot::_botType)
        .Field("_wheelContainer", &EnemyBot::_wheelContainer)
        .Field("_wheelOneAnimator", &EnemyBot::_wheelOneAnimator)
        .Field("_wheelTwoAnimator", &EnemyBot::_wheelTwoAnimator)
        .Field("_bumperOne", &EnemyBot::_bumperOne)
        .Field("_weaponSocketTwo", &EnemyBot::_weaponSocketTwo)
        .Operation("MoveToInitialMovementPoint", &EnemyBot::MoveToInitialMovementPoint)
        .Operation("ResetEnemySpeed", &EnemyBot::ResetEnemySpeed)
        .Operation("PlayEnemyBotDeathSound", &EnemyBot::PlayEnemyBotDeathSound)
        .Operation("PlayEnemyBotDyingSound", &EnemyBot::PlayEnemyBotDyingSound)
        .Operation("PlayConfettiBurstParticles", &EnemyBot::PlayConfettiBurstParticles)
        .Field("_flashSeconds", &EnemyBot::_flashSeconds)
        .Operation("EndHit", &EnemyBot::EndHit)
        .Operation("FlashWarning", &EnemyBot::FlashWarning);
}
ENGINE_DEFINE_TYPE(EnemyBot)

// Pooled bots are made at load; room for a weapon in each socket is made with
// them, not the first time one picks a weapon up.
EnemyBot::EnemyBot() {
    _weaponObjectList.reserve(2);
    _weaponList.reserve(2);
}

void EnemyBot::OnCreated() {
    _enemyBotTransform = &GetTransform();
    _enemyBotAnimator = GetComponent<engine::Animator>();
    _enemyBotRigidbody = GetComponent<engine::Rigidbody2D>();
    _parentCollider = GetComponent<engine::Collider2D>();
    // Decided once, at creation: a behaviour that is switched off or has no data is ignored, and
    // this bot then roams by the built-in code in every later life as well.
    if (EntityBehaviour* behaviour = GetComponent<EntityBehaviour>();
        behaviour != nullptr && behaviour->Enabled() && behaviour->Data() != nullptr) {
        _behaviour = behaviour;
    }
}

void EnemyBot::OnFirstFrame() {
    // Gives Roam its first waypoint. Range's upper end is taken as exclusive: with 5 points the
    // index runs from 0 to 4. Setup does not draw again, so a reused bot starts out towards its
    // last waypoint.
    const SpawnpointManager::PointList& points = PointsOf(&SpawnpointManager::MovementPoints);
    if (!points.empty()) {
        _movementPointIndex = engine::Random::Range(0, static_cast<int>(points.size()));
        _targetMovementPoint = points[static_cast<std::size_t>(_movementPointIndex)];
    }
}

// ------------------------------------------------------------------ pool

void EnemyBot::Setup() {
    if (engine::Animator* animator = _enemyBotAnimator.Get()) {
        animator->SetTrigger("reset");
    }
    // A tween left from the last life would go on moving the bot after it has been placed for this
    // one.
    engine::Tween::KillAll(GetTransform());
    // Has to come before the socket flags are cleared, so that no old weapon still sits in a
    // socket that reads as free.
    ReturnHeldWeapons();
    // Death and ReturnToPool both switch the collider off.
    SetColliderEnabled(true);
    // HealthCheck sets both speeds to 0 at death, so they are taken afresh from the described
    // values.
    _enemyBotMovementSpeed = _originalMovementSpeed;
    _enemyBotRotationSpeed = _originalRotationSpeed;
    _numHitsTaken = 0.0f;
    _enemyBotDeathTimer = 0.0f;
    _isEnemyBotHit = false;
    _isEnemyBotDead = false;
    _isWeaponSocketOneOccupied = false;
    _isWeaponSocketTwoOccupied = false;
    // With both flags down the bot looks for its entrance again and is not pulled to the arena's
    // edges until it has been inside them.
    _isArrivedInitialMovementPoint = false;
    _insideAreaBounds = false;
    TakeMissingAreaBounds();
    Show(_lightSmoke, false);
    Show(_darkSmoke, false);
    Show(_particle, true);
    Show(_fireDamage, false);
    // A flash cut short by the last life may have left the lines coloured; black is their resting
    // colour.
    if (engine::SpriteRenderer* lines = _botLines.Get()) {
        lines->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    }
    if (engine::SpriteRenderer* fill = _botFill.Get()) {
        fill->SetColor(engine::Color::White());
    }
    if (engine::SpriteRenderer* explosion = _explosionSpriteRenderer.Get()) {
        explosion->SetColor(engine::Color::White());
    }
    Show(_explosionObject, false);
    if (engine::SpriteRenderer* spawn = _spawnSpriteRenderer.Get()) {
        spawn->SetColor(engine::Color::White());
    }
    Show(_spawnObject, false);
    Show(_weaponSocketOne, true);
    Show(_weaponSocketTwo, true);
    Show(_wheelContainer, true);
    Show(_bumperOne, true);
    _flashTimer = 0.0f;
    // A graph stood still for the last death; this life it drives again,
    // once the bot is in the arena.
    _behaviourHoldTimer = 0.0f;
    if (EntityBehaviour* behaviour = _behaviour.Get()) {
        behaviour->SetEnabled(true);
        behaviour->SetHeld(true);
    }
}

// Tells the state machine first and hands the object over last. Held weapons are not dealt with
// here: HitAndDeath returns them when the death timer ends, and Setup returns whatever is left.
void EnemyBot::ReturnToPool() {
    engine::Tween::KillAll(GetTransform());
    SetColliderEnabled(false);
    if (WorldController* world = WorldController::Instance()) {
        // A pool that belongs to no entity kind is not reported, but the bot still goes back to
        // it.
        if (const EntityKind* kind = FindEntityKindOfPool(_botType)) {
            world->BotReturnedToPool(kind->type, &Object());
        }
    }
    if (PoolController* pools = PoolController::Instance()) {
        pools->ReturnPooledObject(_botType, &Object());
    }
}

// ------------------------------------------------------------------ frame

void EnemyBot::OnFrame() {
    if (!GamePlaying()) {
        return;
    }
    // The bounds come first, so that the weapons are set by the bot's corrected position and do
    // not trail it at a wall. The graph is told last, once this frame's hit and death have been
    // dealt with.
    PlayAreaBounds();
    WeaponPositions();
    HitAndDeath();
    TellBehaviour();
    UpdateFlash();
}

void EnemyBot::OnPhysicsStep() {
    if (!GamePlaying()) {
        return;
    }
    // With a graph present the built-in roaming below is skipped entirely.
    if (EntityBehaviour* behaviour = _behaviour.Get()) {
        // The graph takes over once the bot is in: after the drive through a
        // gate, at once where a pattern placed it.
        if (!_isArrivedInitialMovementPoint && EnterArena()) {
            _behaviourHoldTimer = kEntryTweenSeconds;
        }
        // Read before the timer is lowered, so the step that starts the drive is held too. With
        // steps of 0.25 seconds the timer reads 1, 0.75, 0.5 and 0.25, which holds four steps and
        // frees the fifth. A bot placed inside has a timer of 0 and is free at once.
        behaviour->SetHeld(!_isArrivedInitialMovementPoint || _behaviourHoldTimer > 0.0f);
        _behaviourHoldTimer = std::max(_behaviourHoldTimer - engine::Time::DeltaTime(), 0.0f);
        WheelsTurning();
        return;
    }
    // Does nothing until the starting light is ready, so a bot without a graph waits at its spawn
    // point.
    MoveToInitialMovementPoint();
    if (_isArrivedInitialMovementPoint) {
        Roam();
    }
}

// A pooled bot comes from a template, which cannot point into the scene: the
// edges it was not given are the player's, which are the arena's.
void EnemyBot::TakeMissingAreaBounds() {
    const PlayerController* player = PlayerController::Instance();
    if (player == nullptr) {
        return;
    }
    // Fills an edge just when it is unset, so one given by the data wins over the player's.
    const auto take = [](engine::Ref<engine::Transform>& edge, engine::Transform* arenaEdge) {
        if (edge.Get() == nullptr) {
            edge = arenaEdge;
        }
    };
    take(_upperAreaBoundTransform, player->UpperAreaBoundTransform());
    take(_lowerAreaBoundTransform, player->LowerAreaBoundTransform());
    take(_leftAreaBoundTransform, player->LeftAreaBoundTransform());
    take(_rightAreaBoundTransform, player->RightAreaBoundTransform());
}

void EnemyBot::PlayAreaBounds() {
    engine::Transform& transform = GetTransform();
    engine::Vector3 position = transform.Position();
    const engine::Transform* right = _rightAreaBoundTransform.Get();
    const engine::Transform* left = _leftAreaBoundTransform.Get();
    const engine::Transform* upper = _upperAreaBoundTransform.Get();
    const engine::Transform* lower = _lowerAreaBoundTransform.Get();
    // A bot appears outside the walls and drives in through its gate, so the
    // edges hold it from the moment it is inside them; an unset edge holds nothing.
    if (!_insideAreaBounds) {
        // A position exactly on an edge counts as inside. All four edges have to agree before the
        // bot is held, and from then on the flag stays up until the next Setup.
        const bool inside = (right == nullptr || position.x <= right->Position().x) &&
                            (left == nullptr || position.x >= left->Position().x) &&
                            (upper == nullptr || position.y <= upper->Position().y) &&
                            (lower == nullptr || position.y >= lower->Position().y);
        if (!inside) {
            return;
        }
        _insideAreaBounds = true;
    }
    if (right != nullptr && position.x > right->Position().x) {
        transform.SetPosition({right->Position().x, position.y, 0.0f});
    } else if (left != nullptr && position.x < left->Position().x) {
        transform.SetPosition({left->Position().x, position.y, 0.0f});
    }
    // Read again so that the vertical correction keeps the horizontal one. With edges at x 5 and y
    // 3, a bot at (6, 4) goes to (5, 4) and then to (5, 3); with the old position its x would jump
    // back to 6.
    position = transform.Position();
    if (upper != nullptr && position.y > upper->Position().y) {
        transform.SetPosition({position.x, upper->Position().y, 0.0f});
    } else if (lower != nullptr && position.y < lower->Position().y) {
        transform.SetPosition({position.x, lower->Position().y, 0.0f});
    }
}

void EnemyBot::WeaponPositions() {
    // The shorter list sets the limit, and two is the most: one weapon and two sockets place one
    // weapon. Weapon i goes to socket i, so the order of the weapon list has to match the sockets.
    const std::size_t held = std::min(_weaponObjectList.size(), _weaponSocketTransformList.size());
    const std::size_t placed = held >= 2 ? 2 : held;
    for (std::size_t i = 0; i < placed; ++i) {
        engine::SceneObject* weapon = _weaponObjectList[i].Get();
        const engine::Transform* socket = _weaponSocketTransformList[i].Get();
        if (weapon != nullptr && socket != nullptr) {
            weapon->GetTransform().SetPositionAndRotation(socket->Position(), socket->Rotation());
        }
    }
}

void EnemyBot::HitAndDeath() {
    engine::Animator* animator = _enemyBotAnimator.Get();
    // Death is looked at before the hit flag, so a bot that died from a hit shows the dead state
    // and not the hit state.
    if (_isEnemyBotDead) {
        _enemyBotDeathTimer += engine::Time::DeltaTime();
        // Repeated on every frame of the death, so anything switched on or set moving in between
        // is stopped again.
        SetColliderEnabled(false);
        StopHeldWeapons();
        if (animator != nullptr) {
            animator->Play(kDeadState);
        }
        if (engine::Rigidbody2D* body = _enemyBotRigidbody.Get()) {
            body->SetVelocity({0.0f, 0.0f});
        }
        // Lowering the flag ends this branch, so the weapons go back once. The bot itself is not
        // returned to its pool here.
        if (_enemyBotDeathTimer >= _enemyBotDeathTimerMax) {
            _enemyBotDeathTimer = 0.0f;
            _isEnemyBotDead = false;
            ReturnHeldWeapons();
            Show(_lightSmoke, false);
            Show(_darkSmoke, false);
            Show(_fireDamage, false);
        }
    } else if (_isEnemyBotHit && animator != nullptr) {
        // Asked for on each frame until EndHit lowers the flag.
        animator->Play(kHitState);
    }
}

// ------------------------------------------------------------------ movement

void EnemyBot::MoveToInitialMovementPoint() {
    EnterArena();
    WheelsTurning();
}

// Settles once per life how the bot comes in, and returns true just on the step that starts a
// drive, which is when the caller has to hold the graph. Before the light is ready it returns
// false and leaves the flag down, so the next step asks again.
bool EnemyBot::EnterArena() {
    if (GameIsReady() && !_isArrivedInitialMovementPoint) {
        const SpawnpointManager::PointList& spawns = PointsOf(&SpawnpointManager::BotSpawnPoints);
        const SpawnpointManager::PointList& entries = PointsOf(&SpawnpointManager::InitialMovementPoints);
        // Each entrance faces the bot into the arena: from the right, from
        // below, from the left.
        static constexpr float kEntranceHeadings[] = {90.0f, 0.0f, -90.0f};
        const engine::Vector3 position = GetTransform().Position();
        int entrance = -1;
        // The entrance is found by position: the bot must still stand on one of the first three
        // spawn points, the ones that have a heading. The index then also picks the entry point,
        // so the order of both lists has to agree with the headings above.
        for (int i = 0; i < 3 && i < static_cast<int>(spawns.size()); ++i) {
            const engine::Transform* spawn = spawns[static_cast<std::size_t>(i)].Get();
            if (spawn != nullptr && SamePoint(position, spawn->Position())) {
                entrance = i;
                break;
            }
        }
        if (entrance < 0 || entrance >= static_cast<int>(entries.size()) ||
            entries[static_cast<std::size_t>(entrance)].Get() == nullptr) {
            // Placed in the arena itself (a pattern's bot): it starts where it stands.
            _isArrivedInitialMovementPoint = true;
            return false;
        }
        // The turn happens at once and the tween moves the position alone, so the bot drives in
        // facing straight ahead.
        GetTransform().SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, kEntranceHeadings[entrance]));
        engine::Tween::Move(GetTransform(), entries[static_cast<std::size_t>(entrance)]->Position(),
                            kEntryTweenSeconds)
            .SetEase(engine::Ease::Linear);
        // Raised when the drive starts, not when it ends, so that the entrance is chosen once.
        // Code that must wait for the end of the drive needs its own timer, as the graph's hold
        // has.
        _isArrivedInitialMovementPoint = true;
        return true;
    }
    return false;
}

void EnemyBot::Roam() {
    const float step = engine::Time::DeltaTime();
    if (engine::Rigidbody2D* body = _enemyBotRigidbody.Get()) {
        // Contacts never push a bot: whatever they gave it is taken away.
        if (body->Velocity().SqrMagnitude() >= kSamePointSquaredDistance) {
            body->SetVelocity({0.0f, 0.0f});
            body->SetAngularVelocity(0.0f);
        }
    }
    engine::Transform& transform = GetTransform();
    // Checked before moving, so a bot that has come near enough already heads for its next
    // waypoint in this same step.
    if (const engine::Transform* target = _targetMovementPoint.Get();
        target != nullptr &&
        engine::Vector3::Distance(transform.Position(), target->Position()) <= kTargetReachedDistance) {
        NewTargetFrom(PointsOf(&SpawnpointManager::MovementPoints));
    }
    if (const engine::Transform* target = _targetMovementPoint.Get()) {
        const engine::Vector3 destination = target->Position();
        // MoveTowards stops at the destination, so a long step cannot overshoot. At speed 3 and a
        // step of 0.02 seconds the bot covers at most 0.06 units.
        transform.SetPosition(
            engine::Vector3::MoveTowards(transform.Position(), destination, _enemyBotMovementSpeed * step));
        const engine::Vector3 direction = destination - transform.Position();
        // Measured after the move. On the waypoint itself there is no direction to face, and the
        // bot keeps its heading.
        if (direction.SqrMagnitude() >= kSamePointSquaredDistance) {
            // Forward stays on the depth axis and the direction is given as up, so the bot turns
            // within the plane of the arena and its top points where it drives.
            const engine::Quaternion heading =
                engine::Quaternion::LookRotation(engine::Vector3::Forward(), direction);
            // Turns by a share of what is left, so the turn slows as it nears the heading. Speed 5
            // and a step of 0.02 give a tenth per step; the clamp keeps a long step from turning
            // past the heading.
            transform.SetRotation(engine::Quaternion::Lerp(
                transform.Rotation(), heading, std::clamp(_enemyBotRotationSpeed * step, 0.0f, 1.0f)));
        }
    }
    WheelsTurning();
}

void EnemyBot::WheelsTurning() {
    if (engine::Animator* wheel = _wheelOneAnimator.Get()) {
        wheel->SetBool("isWheelOneTurning", true);
    }
    if (engine::Animator* wheel = _wheelTwoAnimator.Get()) {
        wheel->SetBool("isWheelTwoTurning", true);
    }
}

// An empty list keeps the current waypoint. The draw may also give the same point again.
void EnemyBot::NewTargetFrom(const PointList& points) {
    if (points.empty()) {
        return;
    }
    _movementPointIndex = engine::Random::Range(0, static_cast<int>(points.size()));
    _targetMovementPoint = points[static_cast<std::size_t>(_movementPointIndex)];
}

// Undoes the zero speeds set at death as well as any other change.
void EnemyBot::ResetEnemySpeed() {
    _enemyBotMovementSpeed = _originalMovementSpeed;
    _enemyBotRotationSpeed = _originalRotationSpeed;
}

// ------------------------------------------------------------------ contacts

void EnemyBot::OnTriggerBegin(const engine::Contact& contact) {
    // A free weapon ends here whether or not a socket was open, so touching one is not treated as
    // a hit.
    _childColliders = contact.otherCollider;
    engine::SceneObject* other = contact.otherObject;
    if (other != nullptr && other->GetComponent<Weapon>() != nullptr && other->CompareTag("Weapon")) {
        TryPickUpWeapon(*other);
        return;
    }
    HandleHit(contact);
}

void EnemyBot::OnTriggerStay(const engine::Contact& contact) {
    _childColliders = contact.otherCollider;
    // An overlap that lasts counts again as soon as EndHit has lowered the hit flag, so a bot
    // resting in a blade keeps losing health.
    HandleHit(contact);
}

// Fills the first socket before the second and returns false when there is no room. Both flags
// stay up until Setup, so a socket is used once per life. Bots with two sockets pass on a lower
// speed and scale for their weapons than bots with one.
bool EnemyBot::TryPickUpWeapon(engine::SceneObject& other) {
    const int sockets = SocketCount();
    if (sockets == 2) {
        if (!_isWeaponSocketOneOccupied && !_isWeaponSocketTwoOccupied) {
            TakeSocket(0, other, 0.35f, 0.9f);
            return true;
        }
        if (_isWeaponSocketOneOccupied && !_isWeaponSocketTwoOccupied) {
            TakeSocket(1, other, 0.35f, 0.9f);
            return true;
        }
        return false;
    }
    if (sockets == 1 && !_isWeaponSocketOneOccupied) {
        TakeSocket(0, other, 0.6f, 1.0f);
        return true;
    }
    return false;
}

void EnemyBot::TakeSocket(int index, engine::SceneObject& weaponObject, float animationSpeed,
                          float scaleAmount) {
    (index == 0 ? _isWeaponSocketOneOccupied : _isWeaponSocketTwoOccupied) = true;
    // The new tag takes the weapon out of the free ones, so no other bot picks it up, and makes
    // HandleHit treat it as a bot's weapon.
    weaponObject.SetTag("Enemy Weapon");
    // Used without a check: the object has to carry a Weapon, which OnTriggerBegin tests before it
    // comes here.
    Weapon* weapon = weaponObject.GetComponent<Weapon>();
    _weaponType = weapon->WeaponType();
    _weaponObjectList.emplace_back(&weaponObject);
    engine::Transform* socket = _weaponSocketTransformList[static_cast<std::size_t>(index)].Get();
    if (socket != nullptr) {
        // The parent is what later marks the weapon as this bot's: IsOwnSocket and
        // ReturnHeldWeapons both go by it.
        weaponObject.GetTransform().SetParent(socket);
        weaponObject.GetTransform().SetPosition(socket->Position());
    }
    if (EntityBehaviour* behaviour = _behaviour.Get()) {
        behaviour->StateMachine().CallInterupt(kArmedInterrupt);
    }
    const auto at = static_cast<std::size_t>(index);
    // Sockets fill in order, so the entry at this index is the weapon just added: for the second
    // socket the list holds 2 and the index is 1. Both lists grow together and share their
    // indices.
    if (at < _weaponObjectList.size()) {
        if (engine::SceneObject* held = _weaponObjectList[at].Get()) {
            _weaponList.emplace_back(held->GetComponent<Weapon>());
        }
    }
    if (at < _weaponList.size()) {
        if (Weapon* held = _weaponList[at].Get()) {
            held->AnimateWeapon();
            held->SlowDownWeaponsForBots(animationSpeed, scaleAmount);
        }
    }
}

// Looks at the first two sockets, the same two that WeaponPositions serves. No parent means the
// weapon is in no socket.
bool EnemyBot::IsOwnSocket(const engine::Transform* parent) const {
    if (parent == nullptr || _weaponSocketTransformList.empty()) {
        return false;
    }
    if (_weaponSocketTransformList[0].Get() == parent) {
        return true;
    }
    return _weaponSocketTransformList.size() > 1 && _weaponSocketTransformList[1].Get() == parent;
}

void EnemyBot::HandleHit(const engine::Contact& contact) {
    // While the flag is up no further hit counts, so one swing that touches on many steps costs
    // one hit. EndHit opens the bot to the next.
    if (_isEnemyBotHit) {
        return;
    }
    engine::SceneObject* other = contact.otherObject;
    if (other == nullptr) {
        return;
    }
    if (other->CompareTag("Player Weapon")) {
        PlaySound(AudioController::SoundEffectType::EnemyHitByPlayer);
        _isEnemyBotHit = true;
        _numHitsTaken += 1.0f;
        if (EntityBehaviour* behaviour = _behaviour.Get()) {
            behaviour->StateMachine().CallInterupt(kHitInterrupt);
        }
        NewTargetFrom(PointsOf(&SpawnpointManager::MovementPoints));
        // Equal, not at least, so the score is given once, on the hit that reaches the limit. The
        // count grows by 1 from 0, so the limit has to be a whole number: with 3, the third hit
        // scores. Hits from other bots and wall blades raise the count without scoring.
        if (_numHitsTaken == _maxNumHitsTaken) {
            SetColliderEnabled(false);
            if (GameController* game = GameController::Instance()) {
                game->AddScore(SocketCount() >= 2 ? kScoreTwoSockets : kScoreOneSocket, kScoreCountSeconds);
            }
            ArenaEvents().Raised(ArenaEvent::BotWrecked);
        }
    } else if (other->CompareTag("Enemy Weapon")) {
        // The bot's own weapon overlaps it all the time; the pair is told to ignore each other,
        // and no hit is counted.
        if (IsOwnSocket(other->GetTransform().Parent())) {
            if (engine::Collider2D* own = _parentCollider.Get();
                own != nullptr && contact.otherCollider != nullptr) {
                engine::Physics2D::IgnoreCollision(own, contact.otherCollider);
            }
        } else {
            // Another bot's weapon wounds as much as the player's does, but without the sound, the
            // interrupt or a new waypoint.
            _isEnemyBotHit = true;
            _numHitsTaken += 1.0f;
        }
    }
    HealthCheck();
}

void EnemyBot::OnCollisionBegin(const engine::Contact& contact) {
    engine::SceneObject* other = contact.otherObject;
    if (other == nullptr) {
        return;
    }
    // Bumping into something solid changes the waypoint and costs no health. The area colliders
    // below each send the bot to a safety list of their own. Roam alone follows the waypoint, so a
    // bot driven by a graph is not steered by this.
    if (other->CompareTag("Player") || other->CompareTag("Enemy Bot") || other->CompareTag("Wall Spikes")) {
        NewTargetFrom(PointsOf(&SpawnpointManager::MovementPoints));
    } else if (other->CompareTag("Upper Center Area Collider")) {
        NewTargetFrom(PointsOf(&SpawnpointManager::UpperSafetyPoints));
    } else if (other->CompareTag("Lower Center Area Collider")) {
        NewTargetFrom(PointsOf(&SpawnpointManager::LowerSafetyPoints));
    } else if (other->CompareTag("Left Center Area Collider")) {
        NewTargetFrom(PointsOf(&SpawnpointManager::LeftSafetyPoints));
    } else if (other->CompareTag("Right Center Area Collider")) {
        NewTargetFrom(PointsOf(&SpawnpointManager::RightSafetyPoints));
    } else if (!_isEnemyBotHit) {
        // Shares the hit flag with HandleHit, so a blade cannot add a hit on top of one still
        // being played.
        if (other->CompareTag("Wall Blade")) {
            _isEnemyBotHit = true;
            _numHitsTaken += 1.0f;
            NewTargetFrom(PointsOf(&SpawnpointManager::MovementPoints));
        }
        HealthCheck();
    }
}

void EnemyBot::OnCollisionStay(const engine::Contact& contact) {
    engine::SceneObject* other = contact.otherObject;
    if (other == nullptr) {
        return;
    }
    // Draws again on each step the contact lasts, so the waypoint keeps changing until the bot is
    // clear. The corners are grouped by side: top and bottom left share one list, top and bottom
    // right the other.
    if (other->CompareTag("Top Left Corner Piece") || other->CompareTag("Bottom Left Corner Piece")) {
        NewTargetFrom(PointsOf(&SpawnpointManager::LeftSafetyPoints));
    } else if (other->CompareTag("Top Right Corner Piece") ||
               other->CompareTag("Bottom Right Corner Piece")) {
        NewTargetFrom(PointsOf(&SpawnpointManager::RightSafetyPoints));
    }
}

// ------------------------------------------------------------------ damage

void EnemyBot::HealthCheck() {
    // The stages build on one another, so the limits have to rise. With 1, 2 and 3, the first hit
    // shows light smoke, the second adds dark smoke and the third adds fire and kills. A death
    // limit below the dark smoke limit would not take effect until the latter is reached.
    if (_numHitsTaken < _maxNumHitsLightSmoke) {
        return;
    }
    Show(_lightSmoke, true);
    if (_numHitsTaken < _maxNumHitsDarkSmoke) {
        return;
    }
    Show(_darkSmoke, true);
    if (_numHitsTaken < _maxNumHitsTaken) {
        return;
    }
    // Stops Roam from moving or turning the wreck, since both steps are scaled by these speeds.
    _enemyBotMovementSpeed = 0.0f;
    _enemyBotRotationSpeed = 0.0f;
    Show(_fireDamage, true);
    // HitAndDeath takes over from this flag on a following frame and runs the death timer.
    _isEnemyBotDead = true;
    StopHeldWeapons();
    if (EntityBehaviour* behaviour = _behaviour.Get()) {
        // A disabled graph is also left alone by TellBehaviour until Setup enables it again. The
        // velocity is cleared because the graph's last push would otherwise carry the wreck on.
        behaviour->SetEnabled(false);
        if (engine::Rigidbody2D* body = _enemyBotRigidbody.Get()) {
            body->SetVelocity({0.0f, 0.0f});
        }
    }
}

// Until this is called the bot stays in its hit state and takes no further hits.
void EnemyBot::EndHit() {
    _isEnemyBotHit = false;
}

void EnemyBot::TellBehaviour() {
    EntityBehaviour* behaviour = _behaviour.Get();
    if (behaviour == nullptr || !behaviour->Enabled()) {
        return;
    }
    EntityBehaviourStateMachine& graph = behaviour->StateMachine();
    // Sent on every frame without a hit, not just on the one where the hit ends, so a node that
    // starts waiting later still hears it.
    if (!_isEnemyBotHit) {
        graph.SendCommandToNodes(kRecoveredCommand);
    }
    // Asked through the state machine's link, which ConnectArena has to have connected beforehand.
    graph.SendChoiceToNodes(kPlayerArmedChoice, WorldController::Links().PlayerHasWeapon());
}

// A second warning during a flash starts it over at full strength.
void EnemyBot::FlashWarning() { _flashTimer = _flashSeconds; }

void EnemyBot::UpdateFlash() {
    if (_flashTimer <= 0.0f) {
        return;
    }
    _flashTimer = std::max(_flashTimer - engine::Time::DeltaTime(), 0.0f);
    if (engine::SpriteRenderer* lines = _botLines.Get()) {
        // Heat falls from 1 to 0 as the timer runs out. With a flash of 0.5 seconds and 0.25 left
        // it is 0.5, which gives red 0.5 and green 0.075. The last step is clamped to 0 and so
        // paints the lines black again. The test keeps a length of 0 from dividing.
        const float heat = _flashSeconds > 0.0f ? _flashTimer / _flashSeconds : 0.0f;
        lines->SetColor(engine::Color(heat, 0.15f * heat, 0.0f, 1.0f));
    }
}

void EnemyBot::PlayEnemyBotDeathSound() {
    PlaySound(AudioController::SoundEffectType::EnemyDeath);
}

void EnemyBot::PlayEnemyBotDyingSound() {
    PlaySound(AudioController::SoundEffectType::EnemyDying);
}

void EnemyBot::PlayConfettiBurstParticles() {
    if (engine::ParticleSystem* confetti = _confettiBurstParticleSystem.Get()) {
        confetti->Play();
    }
}

// ------------------------------------------------------------------ helpers

void EnemyBot::ReturnHeldWeapons() {
    for (const engine::Ref<Weapon>& held : _weaponList) {
        Weapon* weapon = held.Get();
        // A weapon that the state machine's clearing already put back may have
        // been lent out again since; only one still in a socket here is ours.
        if (weapon == nullptr || !weapon->GetTransform().IsChildOf(GetTransform())) {
            continue;
        }
        weapon->ReturnToPool();
        weapon->StopWeaponAnimation();
    }
    // Cleared together, because the lists share their indices.
    _weaponList.clear();
    _weaponObjectList.clear();
}

// Stops the weapons but leaves them in their sockets; they go back to their pools through
// ReturnHeldWeapons.
void EnemyBot::StopHeldWeapons() {
    for (const engine::Ref<Weapon>& held : _weaponList) {
        if (Weapon* weapon = held.Get()) {
            weapon->StopWeaponsOnDeath();
        }
    }
}

void EnemyBot::SetColliderEnabled(bool enabled) {
    if (engine::Collider2D* collider = _parentCollider.Get()) {
        collider->SetEnabled(enabled);
    }
}

void EnemyBot::Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    // An unset part is passed over, so a bot with one socket or no smoke needs no special case.
    if (engine::SceneObject* o = object.Get(); o != nullptr && o->ActiveSelf() != shown) {
        o->SetActive(shown);
    }
}

} // namespace game
