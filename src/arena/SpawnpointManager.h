#pragma once
// The arena's named places, set in the scene, so the layout of the arena can
// change without code. Entry point k belongs to entrance k (0 to 2); the last
// entry point is the player's.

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
