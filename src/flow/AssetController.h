#pragma once
// Holds the configuration assets that one scene component hands out: the
// audio table, the credits data, the sprite asset, the entity and the pattern
// assets. Single instance, kept across scene loads.

#include "SpriteAsset.h"

#include "engine/Component.h"

namespace game {

class AudioAsset;

class AssetController : public engine::Component {
    ENGINE_TYPE(AssetController, engine::Component)
public:
    static AssetController* Instance() { return _instance.Get(); }

    // BitbucketAsset, EntityAsset and PatternAsset join these here, in that
    // declaration order around SpriteAsset, as their types are built.
    engine::AssetRef<game::AudioAsset> AudioAsset;
    engine::AssetRef<game::SpriteAsset> SpriteAsset;

protected:
    void OnCreated() override;

private:
    static inline engine::Ref<AssetController> _instance;
};

} // namespace game
