/*
 * Ties the data name EnemySprite to the asset's one member and defines the type.
 */
#include "SpriteAsset.h"

#include "engine/Reflect.h"

namespace game {

void SpriteAsset::Describe(engine::TypeBuilder<SpriteAsset>& type) {
    type.Field("EnemySprite", &SpriteAsset::EnemySprite);
}
ENGINE_DEFINE_TYPE(SpriteAsset)

} // namespace game
