#pragma once
// A configuration asset with one picture, the enemy sprite; referenced from
// AssetController for designers, read by nothing at run time.

#include "engine/Assets.h"
#include "engine/render/Render.h"

namespace game {

class SpriteAsset : public engine::Asset {
    ENGINE_TYPE(SpriteAsset, engine::Asset)
public:
    engine::AssetRef<engine::Sprite> EnemySprite;
};

} // namespace game
