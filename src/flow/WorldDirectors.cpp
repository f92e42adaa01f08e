// WorldController's directors, which keep a game supplied with weapons, bots
// and coins. The kinds come from the kinds table, so a new kind needs no
// change here.

#include "WorldController.h"

#include "save/SaveGameController.h"
#include "services/PoolController.h"

#include "engine/Random.h"
#include "engine/Time.h"

#include <array>

namespace game {

namespace {

using Points = WorldLinks::PointList;

// Null while nothing has connected the Points link, which RandomPoint accepts.
const Points* PointsOf(ArenaPoints list) {
    return WorldController::Links().Points(list);
}

// A point drawn uniformly from the list with the shared generator; null when
// the list is missing or empty.
const engine::Transform* RandomPoint(const Points* points) {
    if (points == nullptr || points->empty()) {
        return nullptr;
    }
    // The upper bound is exclusive: a list of three points gives index 0, 1 or 2.
    const int index = engine::Random::Range(0, static_cast<int>(points->size()));
    return (*points)[static_cast<std::size_t>(index)].Get();
}

bool GameIsReady() {
    return WorldController::Links().IsGameReady();
}

// The first opening bot, in opening order, that is not in the arena.
const EntityKind* NextOpeningBot(const std::array<bool, kBotKindCount>& spawned) {
    // The table need not be sorted by opening order, so every bot row is looked at and the lowest
    // order still missing wins. With orders 2, 1, 3 and the second row's bot in the arena, the
    // first row is returned. An order of 0 marks a bot that is not part of the opening.
    const EntityKind* next = nullptr;
    for (std::size_t i = 0; i < kBotKindCount; ++i) {
        const EntityKind& kind = kEntityKinds[i];
        if (kind.openingOrder > 0 && !spawned[i] &&
            (next == nullptr || kind.openingOrder < next->openingOrder)) {
            next = &kind;
        }
    }
    return next;
}

} // namespace

void WorldController::GlobalWeaponSpawnTimer() {
    if (!GameIsReady()) {
        return;
    }
    _globalWeaponSpawnTimer += engine::Time::DeltaTime();
    // Pattern weapons come back without having been counted here.
    if (_totalNumOfWeaponsInPlay <= 0) {
        _totalNumOfWeaponsInPlay = 0;
    }
    if (_totalNumOfWeaponsInPlay >= _maxNumOfWeaponsInPlay) {
        // The timer is held at zero while the arena is full, so a full period passes after a
        // weapon goes: with the default cap of 3 and period of 4 seconds, the next one is tried 4
        // seconds after the count drops to 2.
        _globalWeaponSpawnTimer = 0.0f;
        return;
    }
    if (!_links.PlayerHasWeapon()) {
        // Restarting the timer makes the later passes fail the test, so with a positive period one
        // call tries at most one weapon, whatever the cap.
        for (int i = 0; i < _maxNumOfWeaponsInPlay; ++i) {
            if (_globalWeaponSpawnTimer >= _globalWeaponSpawnTimerMax) {
                SpawnRandomWeapon();
                _globalWeaponSpawnTimer = 0.0f;
            }
        }
        return;
    }
    // An armed player gets fewer weapons, more slowly: by default only while fewer than 2 are in
    // play, and after 8 seconds. At a count of 2 the timer keeps rising, since only the general
    // cap of 3 resets it, so a weapon can follow as soon as one goes.
    if (_totalNumOfWeaponsInPlay < _maxNumOfWeaponsInPlayWhenPlayerHasWeapon &&
        _maxNumOfWeaponsInPlayWhenPlayerHasWeapon >= 1 &&
        _globalWeaponSpawnTimer >= _globalWeaponSpawnTimerMaxWhenPlayerHasWeapon) {
        SpawnRandomWeapon();
        _globalWeaponSpawnTimer = 0.0f;
    }
}

void WorldController::GlobalBotSpawnTimer() {
    if (!GameIsReady()) {
        return;
    }
    _globalBotSpawnTimer += engine::Time::DeltaTime();
    if (_totalNumOfBotsInPlay >= _maxNumOfBotsInPlay) {
        // As with weapons, waiting at the cap earns no credit towards the next bot.
        _globalBotSpawnTimer = 0.0f;
        return;
    }
    for (int i = 0; i < _maxNumOfBotsInPlay; ++i) {
        // After a spawn the timer is zero, so with a positive period the remaining passes are
        // skipped and one bot at most is sent per call.
        if (_globalBotSpawnTimer < _globalBotSpawnTimerMax) {
            continue;
        }
        // Every game opens with these three, and each comes back first once gone.
        if (const EntityKind* opening = NextOpeningBot(_isBotSpawned)) {
            SpawnBot(opening->type);
        } else {
            SpawnRandomBot();
        }
        _globalBotSpawnTimer = 0.0f;
    }
}

void WorldController::SpawnBoltCoin() {
    _coinSpawnTimer += engine::Time::DeltaTime();
    if (_coinSpawnTimer < _coinSpawnTimerMax) {
        return;
    }
    if (const engine::Transform* point = RandomPoint(PointsOf(ArenaPoints::CoinSpawnPoints))) {
        const engine::Vector3 position = point->Position();
        _links.SpawnEntity(EditorEntityType::BoltCoin, position);
        if (PoolController* pools = PoolController::Instance()) {
            pools->PlayParticleSystemAtLocation(PoolType::EffectType::Poof, position);
        }
    }
    // Restarts even when no point was found, so the next try comes a full period later and not on
    // the next frame.
    _coinSpawnTimer = 0.0f;
}

void WorldController::SpawnRandomWeapon() {
    if (_weaponSpawnPatternArray.empty()) {
        return;
    }
    // The kind comes from the directors' own generator, while the place is drawn from the shared
    // one in RandomPoint.
    const int index = _random.Range(0, static_cast<int>(_weaponSpawnPatternArray.size()));
    SpawnWeapon(_weaponSpawnPatternArray[static_cast<std::size_t>(index)]);
}

void WorldController::SpawnRandomBot() {
    if (_enemyBotSpawnPatternArray.empty()) {
        return;
    }
    // The kind drawn may already be in the arena. SpawnBot then refuses it, and the period passes
    // without a new bot.
    const int index = _random.Range(0, static_cast<int>(_enemyBotSpawnPatternArray.size()));
    SpawnBot(_enemyBotSpawnPatternArray[static_cast<std::size_t>(index)]);
}

void WorldController::SpawnWeapon(WeaponType weaponType) {
    const engine::Transform* point = RandomPoint(PointsOf(ArenaPoints::MovementPoints));
    if (point == nullptr) {
        return;
    }
    const engine::Vector3 position = point->Position();
    // Without a player there is no distance to keep, and the weapon is placed anyway.
    const engine::Transform* player = _links.PlayerTransform();
    // Too near the player: skipped for this period (the timer has already restarted).
    if (player != nullptr &&
        engine::Vector3::Distance(position, player->Position()) < _minDistanceToSpawnFromPlayer) {
        return;
    }
    _links.SpawnWeapon(weaponType, position);
    // Counted only after both early returns, so a skipped try uses up none of the cap.
    _totalNumOfWeaponsInPlay += 1;
}

void WorldController::SpawnBot(EditorEntityType entityType) {
    const std::size_t flag = BotIndexOf(entityType);
    // kBotKindCount stands for "not a bot", and must not be used as an index into the arrays
    // below.
    if (flag == kBotKindCount) {
        return;
    }
    // At most one bot of each kind at a time from this director.
    if (_isBotSpawned[flag]) {
        _globalBotSpawnTimer = 0.0f;
        return;
    }
    const engine::Transform* point = RandomPoint(PointsOf(ArenaPoints::BotSpawnPoints));
    if (point == nullptr) {
        return;
    }
    const engine::Vector3 position = point->Position();
    // Remembered so that BotReturnedToPool can tell this bot from another of the same kind that it
    // did not send.
    _directorBots[flag] = _links.SpawnEntity(entityType, position);
    _totalNumOfBotsInPlay += 1;
    // Hands on the exact position of the entrance, because SpawnRandomWeaponForBot finds the
    // entrance by comparing positions for equality.
    SpawnWeaponForBotBasedOnScore(position);
    _isBotSpawned[flag] = true;
}

void WorldController::BotReturnedToPool(EditorEntityType entityType, const engine::SceneObject* bot) {
    const std::size_t flag = BotIndexOf(entityType);
    if (flag == kBotKindCount || bot == nullptr || _directorBots[flag].Get() != bot) {
        return;
    }
    // Forgetting the bot also means that a second report of the same return no longer matches and
    // cannot lower the count twice.
    _directorBots[flag].Reset();
    _isBotSpawned[flag] = false;
    _totalNumOfBotsInPlay -= 1;
}

bool WorldController::IsBotSpawned(EditorEntityType entityType) const {
    const std::size_t flag = BotIndexOf(entityType);
    // A kind that is not a bot counts as not spawned.
    return flag < kBotKindCount && _isBotSpawned[flag];
}

void WorldController::SetIsBotSpawned(EditorEntityType entityType, bool spawned) {
    if (const std::size_t flag = BotIndexOf(entityType); flag < kBotKindCount) {
        // Changes the flag alone: the bot count and the remembered bot stay as they are.
        _isBotSpawned[flag] = spawned;
    }
}

void WorldController::SpawnWeaponForBotBasedOnScore(const engine::Vector3& botSpawnPoint) {
    if (_totalNumOfWeaponsInPlay == _maxNumOfWeaponsInPlay) {
        return;
    }
    const SaveGameController* save = SaveGameController::Instance();
    // Without save data the score counts as 0, which brings no weapon.
    const int score = save != nullptr ? save->SaveGameData().Score : 0;
    bool due = false;
    if (score >= 7 && score <= 19) {
        // The draw is one of 4 to 8, so a weapon comes with one bot in five on average. The next
        // band draws 7 or 8, one in two, and from 41 on each bot brings one as long as the check
        // above lets it.
        due = engine::Random::Range(4, 9) == 8;
    } else if (score >= 22 && score <= 39) {
        due = engine::Random::Range(7, 9) == 8;
    } else if (score >= 41) {
        due = true;
    }
    if (due) {
        SpawnRandomWeaponForBot(botSpawnPoint);
    }
}

void WorldController::SpawnRandomWeaponForBot(const engine::Vector3& botSpawnPoint) {
    // Counts towards the same cap as the weapon director's own. Unlike SpawnWeapon, this method
    // does not check the distance to the player.
    _totalNumOfWeaponsInPlay += 1;
    // A bot entering at entrance k drives to entry point k first, so its
    // weapon waits where it arrives.
    engine::Vector3 place = botSpawnPoint;
    const Points* spawns = PointsOf(ArenaPoints::BotSpawnPoints);
    const Points* entries = PointsOf(ArenaPoints::InitialMovementPoints);
    if (spawns != nullptr && entries != nullptr) {
        // The two lists are paired by index, so their first three points must keep matching order:
        // a bot at spawns[1] gets its weapon at entries[1]. If no entrance matches, the weapon
        // stays at the bot's own spawn point.
        for (std::size_t k = 0; k < 3 && k < spawns->size() && k < entries->size(); ++k) {
            const engine::Transform* spawn = (*spawns)[k].Get();
            const engine::Transform* entry = (*entries)[k].Get();
            if (spawn != nullptr && entry != nullptr && botSpawnPoint == spawn->Position()) {
                place = entry->Position();
                break;
            }
        }
    }
    // Draws a number from 1 to 7 and casts it directly without using the kinds table, so each of
    // these numbers has to remain a WeaponType value.
    const auto weaponType = static_cast<WeaponType>(engine::Random::Range(1, 8));
    _links.SpawnWeapon(weaponType, place);
}

} // namespace game
