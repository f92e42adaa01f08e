#pragma once
// Holds the configuration assets that one scene component hands out: the
// audio table, the credits data, the sprite asset, the entity and the pattern
// assets. Single instance, kept across scene loads.

#include "SpriteAsset.h"

#include "engine/Component.h"

namespace game {

class AudioAsset;
class EntityAsset;

class AssetController : public engine::Component {
    ENGINE_TYPE(AssetController, engine::Component)
public:
    static AssetController* Instance() { return _instance.Get(); }

    // BitbucketAsset joins these before SpriteAsset once its type is built.
    engine::AssetRef<game::AudioAsset> AudioAsset;
    engine::AssetRef<game::SpriteAsset> SpriteAsset;
    engine::AssetRef<game::EntityAsset> EntityAsset;
    // The pattern file. Its type belongs to the spawner, above this folder,
    // so it is held as a plain asset; SpawnController::CurrentPatternAsset()
    // reads it as patterns and the spawner's checks refuse anything else.
    engine::AssetRef<engine::Asset> PatternAsset;

protected:
    void OnCreated() override;

private:
    static inline engine::Ref<AssetController> _instance;
};

} // namespace game
