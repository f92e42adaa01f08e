#pragma once
// One look of the shop's catalogue: its name, its price and one sprite, shown
// on its tile and worn by the robot when the player equips it. The other
// members are kept for designers; nothing reads them while playing.

#include "ShopType.h"

#include "engine/Assets.h"
#include "engine/Color.h"
#include "engine/OrderedMap.h"
#include "engine/render/Render.h"

#include <cstdint>
#include <string>

namespace engine {
template <class T> class FieldListBuilder;
}

namespace game {

struct SpriteData {
    engine::AssetRef<engine::Sprite> Sprite;
    engine::Color Color{1.0f, 1.0f, 1.0f, 1.0f};

    static void Describe(engine::FieldListBuilder<SpriteData>& type);
};

class ShopItemData : public engine::Asset {
    ENGINE_TYPE(ShopItemData, engine::Asset)
public:
    std::string Name;
    std::int32_t Price = 0;
    bool UseShopItemDetails = false;
    // "Type" in data (the name Type() is taken by the type system).
    ShopType::ItemType ItemKind = ShopType::ItemType::Unassigned;
    engine::AssetRef<engine::Sprite> ShopSprite;
    float Damage = 0.0f;
    float AttackSpeed = 0.0f;
    float MovementSpeed = 0.0f;
    engine::OrderedMap<ShopType::Subtype, SpriteData> ShopSubtypeSpriteDictionary;
};

class ShopItemSubtype : public engine::Asset {
    ENGINE_TYPE(ShopItemSubtype, engine::Asset)
public:
    std::string Name;
};

} // namespace game
