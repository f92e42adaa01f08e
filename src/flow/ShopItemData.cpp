/*
 * Ties data names to the members of the shop's item types, so that reflection can reach them by
 * name. SpriteData gets a plain field list because it is a value held inside an item's dictionary,
 * while the two asset classes are also defined as types of their own.
 */
#include "ShopItemData.h"

#include "engine/Reflect.h"

namespace game {

void SpriteData::Describe(engine::FieldListBuilder<SpriteData>& type) {
    type.Field("Sprite", &SpriteData::Sprite).Field("Color", &SpriteData::Color);
}

void ShopItemData::Describe(engine::TypeBuilder<ShopItemData>& type) {
    type.Field("Name", &ShopItemData::Name)
        .Field("Price", &ShopItemData::Price)
        .Field("UseShopItemDetails", &ShopItemData::UseShopItemDetails)
        .Field("Type", &ShopItemData::ItemKind)
        .Field("ShopSprite", &ShopItemData::ShopSprite)
        .Field("Damage", &ShopItemData::Damage)
        .Field("AttackSpeed", &ShopItemData::AttackSpeed)
        .Field("MovementSpeed", &ShopItemData::MovementSpeed)
        .Field("ShopSubtypeSpriteDictionary", &ShopItemData::ShopSubtypeSpriteDictionary);
}
ENGINE_DEFINE_TYPE(ShopItemData)

void ShopItemSubtype::Describe(engine::TypeBuilder<ShopItemSubtype>& type) {
    type.Field("Name", &ShopItemSubtype::Name);
}
ENGINE_DEFINE_TYPE(ShopItemSubtype)

} // namespace game
