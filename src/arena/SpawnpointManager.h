#pragma once
// The arena's named places, filled in by the designer: where bots appear and
// the entry points they and the player drive to first, the bots' roaming
// points, where coins and weapons appear, and the four lists of points bots
// turn away to when they touch the centre colliders or the corner pieces.
// Single instance, kept across scene loads.
//
// InitialMovementPoints: indexes 0 to 2 belong to the three bot entrances
// (BotSpawnPoints 0 to 2), index 3 is the player's entry point.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"

#include <vector>

namespace game {

class SpawnpointManager : public engine::Component {
    ENGINE_TYPE(SpawnpointManager, engine::Component)
public:
    using PointList = std::vector<engine::Ref<engine::Transform>>;

    static SpawnpointManager* Instance() { return _instance.Get(); }

    const PointList& BotSpawnPoints() const { return _botSpawnPoints; }
    const PointList& InitialMovementPoints() const { return _initialMovementPoints; }
    const PointList& MovementPoints() const { return _movementPoints; }
    const PointList& CoinSpawnPoints() const { return _coinSpawnPoints; }
    const PointList& UpperSafetyPoints() const { return _upperSafetyPoints; }
    const PointList& LowerSafetyPoints() const { return _lowerSafetyPoints; }
    const PointList& LeftSafetyPoints() const { return _leftSafetyPoints; }
    const PointList& RightSafetyPoints() const { return _rightSafetyPoints; }
    const PointList& WeaponSpawnPoints() const { return _weaponSpawnPoints; }

protected:
    void OnCreated() override;

private:
    static inline engine::Ref<SpawnpointManager> _instance;

    PointList _botSpawnPoints;
    PointList _initialMovementPoints;
    PointList _movementPoints;
    PointList _coinSpawnPoints;
    PointList _upperSafetyPoints;
    PointList _lowerSafetyPoints;
    PointList _leftSafetyPoints;
    PointList _rightSafetyPoints;
    PointList _weaponSpawnPoints;
};

} // namespace game
