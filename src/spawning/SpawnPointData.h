#pragma once
// One numbered spawn point of the arena: which number it is, the transform
// that marks it, and how far from it a spawn may scatter.

#include "services/SpawnEnums.h"

#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/Vector.h"

namespace engine {
template <class T> class FieldListBuilder;
}

namespace game {

class SpawnPointData {
public:
    SpawnPointData() = default;
    SpawnPointData(game::SpawnPointType spawnPointType, engine::Transform* spawnPointTransform)
        : _spawnPointType(spawnPointType), _spawnPointTransform(spawnPointTransform) {}

    game::SpawnPointType SpawnPointType() const { return _spawnPointType; }
    engine::Transform* SpawnPointTransform() const { return _spawnPointTransform.Get(); }

    // Minimum and maximum scatter radius, world units.
    engine::Vector2 SpawnpointRadiusRange{0.0f, 1.0f};

    static void Describe(engine::FieldListBuilder<SpawnPointData>& fields);

private:
    game::SpawnPointType _spawnPointType = game::SpawnPointType::SpawnPoint1;
    engine::Ref<engine::Transform> _spawnPointTransform;
};

} // namespace game
