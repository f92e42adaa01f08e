// The world spawn directors of WorldController: weapons while there are too
// few in play, bots one kind at a time with a fixed opening order, and bolt
// coins on a fixed period.

#include "WorldController.h"

#include "SaveGameController.h"

#include "arena/ArenaConnections.h"
#include "arena/SpawnpointManager.h"
#include "arena/StartingLight.h"
#include "services/PoolController.h"
#include "spawning/SpawnController.h"

#include "engine/Random.h"
#include "engine/Time.h"

namespace game {

namespace {

using Points = SpawnpointManager::PointList;

const Points* PointsOf(const Points& (SpawnpointManager::*list)() const) {
    const SpawnpointManager* manager = SpawnpointManager::Instance();
    return manager != nullptr ? &(manager->*list)() : nullptr;
}

// A point drawn uniformly from the list with the shared generator; null when
// the list is missing or empty.
const engine::Transform* RandomPoint(const Points* points) {
    if (points == nullptr || points->empty()) {
        return nullptr;
    }
    const int index = engine::Random::Range(0, static_cast<int>(points->size()));
    return (*points)[static_cast<std::size_t>(index)].Get();
}

bool GameIsReady() {
    const StartingLight* light = StartingLight::Instance();
    return light != nullptr && light->IsGameReady();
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
        _globalWeaponSpawnTimer = 0.0f;
        return;
    }
    if (!ArenaPlayerHasWeapon()) {
        for (int i = 0; i < _maxNumOfWeaponsInPlay; ++i) {
            if (_globalWeaponSpawnTimer >= _globalWeaponSpawnTimerMax) {
                SpawnRandomWeapon();
                _globalWeaponSpawnTimer = 0.0f;
            }
        }
        return;
    }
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
        _globalBotSpawnTimer = 0.0f;
        return;
    }
    for (int i = 0; i < _maxNumOfBotsInPlay; ++i) {
        if (_globalBotSpawnTimer < _globalBotSpawnTimerMax) {
            continue;
        }
        // Every game opens with these three, and each comes back first once gone.
        if (!_isPentagonBotSpawned) {
            SpawnPentagonBot();
        } else if (!_isRectangleBotSpawned) {
            SpawnRectangleBot();
        } else if (!_isVBotSpawned) {
            SpawnVBot();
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
    if (const engine::Transform* point = RandomPoint(PointsOf(&SpawnpointManager::CoinSpawnPoints))) {
        const engine::Vector3 position = point->Position();
        if (SpawnController* spawner = SpawnController::Instance()) {
            spawner->SpawnEntity(SpawnController::EditorEntityType::BoltCoin, position);
        }
        if (PoolController* pools = PoolController::Instance()) {
            pools->PlayParticleSystemAtLocation(PoolType::EffectType::Poof, position);
        }
    }
    _coinSpawnTimer = 0.0f;
}

void WorldController::SpawnRandomWeapon() {
    if (_weaponSpawnPatternArray.empty()) {
        return;
    }
    const int index = _random.Range(0, static_cast<int>(_weaponSpawnPatternArray.size()));
    (this->*_weaponSpawnPatternArray[static_cast<std::size_t>(index)])();
}

void WorldController::SpawnRandomBot() {
    if (_enemyBotSpawnPatternArray.empty()) {
        return;
    }
    const int index = _random.Range(0, static_cast<int>(_enemyBotSpawnPatternArray.size()));
    (this->*_enemyBotSpawnPatternArray[static_cast<std::size_t>(index)])();
}

void WorldController::SpawnWeaponAtMovementPoint(SpawnController::WeaponType weaponType) {
    const engine::Transform* point = RandomPoint(PointsOf(&SpawnpointManager::MovementPoints));
    if (point == nullptr) {
        return;
    }
    const engine::Vector3 position = point->Position();
    const engine::Transform* player = ArenaPlayerTransform();
    // Too near the player: skipped for this period (the timer has already restarted).
    if (player != nullptr &&
        engine::Vector3::Distance(position, player->Position()) < _minDistanceToSpawnFromPlayer) {
        return;
    }
    if (SpawnController* spawner = SpawnController::Instance()) {
        spawner->SpawnWeapon(weaponType, position);
    }
    _totalNumOfWeaponsInPlay += 1;
}

void WorldController::SpawnAxe() {
    SpawnWeaponAtMovementPoint(SpawnController::WeaponType::Axe);
}
void WorldController::SpawnCircularSaw() {
    SpawnWeaponAtMovementPoint(SpawnController::WeaponType::CircularSaw);
}
void WorldController::SpawnClub() {
    SpawnWeaponAtMovementPoint(SpawnController::WeaponType::Club);
}
void WorldController::SpawnHammer() {
    SpawnWeaponAtMovementPoint(SpawnController::WeaponType::Hammer);
}
void WorldController::SpawnMorningStar() {
    SpawnWeaponAtMovementPoint(SpawnController::WeaponType::MorningStar);
}
void WorldController::SpawnScythe() {
    SpawnWeaponAtMovementPoint(SpawnController::WeaponType::Scythe);
}
void WorldController::SpawnSword() {
    SpawnWeaponAtMovementPoint(SpawnController::WeaponType::Sword);
}

void WorldController::SpawnBot(bool& spawnedFlag, SpawnController::EditorEntityType entityType) {
    // At most one bot of each kind at a time from this director.
    if (spawnedFlag) {
        _globalBotSpawnTimer = 0.0f;
        return;
    }
    const engine::Transform* point = RandomPoint(PointsOf(&SpawnpointManager::BotSpawnPoints));
    if (point == nullptr) {
        return;
    }
    const engine::Vector3 position = point->Position();
    if (SpawnController* spawner = SpawnController::Instance()) {
        spawner->SpawnEntity(entityType, position);
    }
    _totalNumOfBotsInPlay += 1;
    SpawnWeaponForBotBasedOnScore(position);
    spawnedFlag = true;
}

void WorldController::SpawnBulletBot() {
    SpawnBot(_isBulletBotSpawned, SpawnController::EditorEntityType::BulletBot);
}
void WorldController::SpawnBunnyBot() {
    SpawnBot(_isBunnyBotSpawned, SpawnController::EditorEntityType::BunnyBot);
}
void WorldController::SpawnCircleBot() {
    SpawnBot(_isCircleBotSpawned, SpawnController::EditorEntityType::CircleBot);
}
void WorldController::SpawnOctagonBot() {
    SpawnBot(_isOctagonBotSpawned, SpawnController::EditorEntityType::OctagonBot);
}
void WorldController::SpawnPentagonBot() {
    SpawnBot(_isPentagonBotSpawned, SpawnController::EditorEntityType::PentagonBot);
}
void WorldController::SpawnRectangleBot() {
    SpawnBot(_isRectangleBotSpawned, SpawnController::EditorEntityType::RectangleBot);
}
void WorldController::SpawnSpearheadBot() {
    SpawnBot(_isSpearheadBotSpawned, SpawnController::EditorEntityType::SpearheadBot);
}
void WorldController::SpawnTriangleBot() {
    SpawnBot(_isTriangleBotSpawned, SpawnController::EditorEntityType::TriangleBot);
}
void WorldController::SpawnVBot() {
    SpawnBot(_isVBotSpawned, SpawnController::EditorEntityType::VBot);
}

void WorldController::SpawnWeaponForBotBasedOnScore(const engine::Vector3& botSpawnPoint) {
    if (_totalNumOfWeaponsInPlay == _maxNumOfWeaponsInPlay) {
        return;
    }
    const SaveGameController* save = SaveGameController::Instance();
    const int score = save != nullptr ? save->SaveGameData().Score : 0;
    bool due = false;
    if (score >= 7 && score <= 19) {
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
    _totalNumOfWeaponsInPlay += 1;
    // A bot entering at entrance k drives to entry point k first, so its
    // weapon waits where it arrives.
    engine::Vector3 place = botSpawnPoint;
    const Points* spawns = PointsOf(&SpawnpointManager::BotSpawnPoints);
    const Points* entries = PointsOf(&SpawnpointManager::InitialMovementPoints);
    if (spawns != nullptr && entries != nullptr) {
        for (std::size_t k = 0; k < 3 && k < spawns->size() && k < entries->size(); ++k) {
            const engine::Transform* spawn = (*spawns)[k].Get();
            const engine::Transform* entry = (*entries)[k].Get();
            if (spawn != nullptr && entry != nullptr && botSpawnPoint == spawn->Position()) {
                place = entry->Position();
                break;
            }
        }
    }
    const auto weaponType = static_cast<SpawnController::WeaponType>(engine::Random::Range(1, 8));
    if (SpawnController* spawner = SpawnController::Instance()) {
        spawner->SpawnWeapon(weaponType, place);
    }
}

} // namespace game
