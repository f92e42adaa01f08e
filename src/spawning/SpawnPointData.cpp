/*
 * Binds the names of a spawn point's fields to its members, private ones included, for the
 * engine's reflection.
 */
#include "SpawnPointData.h"

#include "engine/Reflect.h"

namespace game {

void SpawnPointData::Describe(engine::FieldListBuilder<SpawnPointData>& fields) {
    fields.Field("_spawnPointType", &SpawnPointData::_spawnPointType)
        .Field("_spawnPointTransform", &SpawnPointData::_spawnPointTransform)
        .Field("SpawnpointRadiusRange", &SpawnPointData::SpawnpointRadiusRange);
}

} // namespace game
