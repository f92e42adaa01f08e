/*
 * Registers the asset type and names its entity and weapon tables for the data loader.
 */
#include "EntityAsset.h"

#include "engine/Reflect.h"

namespace game {

void EntityAsset::Describe(engine::TypeBuilder<EntityAsset>& type) {
    type.Field("EntityDataDictionary", &EntityAsset::EntityDataDictionary)
        .Field("WeaponDataDictionary", &EntityAsset::WeaponDataDictionary);
}
ENGINE_DEFINE_TYPE(EntityAsset)

} // namespace game
