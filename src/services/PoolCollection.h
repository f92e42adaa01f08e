#pragma once
// The designers' list of pools, one asset in resources/. Loops over a family
// follow the file's order, so the scene hierarchy the pools make is the same
// on every start.
//
//   {"type": "PoolCollection",
//    "PooledDefaultDictionary": [{"key": "AudioSource", "value": {
//        "ObjectTemplate": {"template": "templates/services/SoundEffect.json"},
//        "Name": "Sound Effects", "Type": "AudioSource", "Amount": 8}}],
//    "PooledObjectDictionary": [{"key": "Axe", "value": {..., "ConfigurationFlags": "CanGrow"}}],
//    "PooledEffectDictionary": [{"key": "Poof", "value": {"EffectTemplate": {...}, ...}}]}
//
// A pool without a template, with an Amount below 1, an object pool whose
// template has no PooledObject or an effect pool whose template has no
// particle system is a data error when the collection loads.

#include "PooledDefaultData.h"
#include "PooledEffectData.h"
#include "PooledObjectData.h"

#include "services/SingletonAsset.h"

// OrderedMap, the designer-ordered map of the data loader.
#include "engine/OrderedMap.h"

#include <string>

namespace game {

class PoolCollection : public SingletonAsset<PoolCollection> {
    ENGINE_TYPE(PoolCollection, SingletonAsset<PoolCollection>)
public:
    engine::OrderedMap<PoolType::DefaultType, PooledDefaultData> PooledDefaultDictionary;
    engine::OrderedMap<PoolType::ObjectType, PooledObjectData> PooledObjectDictionary;
    engine::OrderedMap<PoolType::EffectType, PooledEffectData> PooledEffectDictionary;
    // Editor-side templates for generating the entity type enumerations.
    std::string targetEnumStringEditor = "public enum EditorEntityType { Any, }";
    std::string targetEnumString = "public enum EntityType { }";

    void OnLoaded() override;
};

} // namespace game
