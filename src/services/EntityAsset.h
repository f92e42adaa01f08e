#pragma once
// Which pool serves each entity kind and each weapon kind, reached as
// AssetController::Instance()->EntityAsset.
//   {"type": "EntityAsset",
//    "EntityDataDictionary": [{"key": "PentagonBot", "value": {"ObjectType": "PentagonBot"}}, ...],
//    "WeaponDataDictionary": [{"key": "Axe", "value": {"ObjectType": "Axe"}}, ...]}

#include "EntityData.h"
#include "EntityKinds.h"

#include "engine/Assets.h"
// OrderedMap, the designer-ordered map of the data loader.
#include "engine/OrderedMap.h"

namespace game {

class EntityAsset : public engine::Asset {
    ENGINE_TYPE(EntityAsset, engine::Asset)
public:
    engine::OrderedMap<EditorEntityType, EntityData> EntityDataDictionary;
    engine::OrderedMap<WeaponType, EntityData> WeaponDataDictionary;
};

} // namespace game
