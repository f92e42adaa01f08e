#pragma once
// The shop's catalogue, one asset in resources/. An entry's place in
// ShopItemList is its index everywhere: in the save data's ownership list and
// equipped item, on the tiles, and for the rewarded video's price.
//
//   {"type": "ShopConfiguration", "ShopSubtypeList": [],
//    "ShopItemList": ["config/shop/DefaultBot.json", "config/shop/RacingStripeBot.json", ...]}
//
// The save data keeps ownership of 50 items, so a longer list, an empty entry
// or a negative price is refused when the catalogue loads.

#include "ShopItemData.h"
#include "ShopType.h"

#include "save/SaveGameData.h"
#include "services/SingletonAsset.h"

#include "engine/DataError.h"

#include <vector>

namespace game {

class ShopConfiguration : public SingletonAsset<ShopConfiguration> {
    ENGINE_TYPE(ShopConfiguration, SingletonAsset<ShopConfiguration>)
public:
    static constexpr std::size_t kMaxItems = SaveGameData::kShopItemCount;

    std::vector<ShopType::Subtype> ShopSubtypeList;
    std::vector<engine::AssetRef<ShopItemData>> ShopItemList;

    int ItemCount() const { return static_cast<int>(ShopItemList.size()); }
    // The entry at `index`; null outside the list.
    const ShopItemData* Item(int index) const;
    // The price of the entry whose index is `type`'s value (the rewarded
    // video pays that much); `fallback` when there is no such entry.
    int PriceAtTypeIndex(ShopType::ItemType type, int fallback) const;

    // The equipped item of `data`, mended first: an index outside the
    // catalogue or of an item not owned falls back to the first item, which
    // is then owned. -1 (and `data` left alone) while the catalogue is empty.
    int MendEquippedItem(SaveGameData& data) const;

    // Every problem of the catalogue, each naming its file and field; empty
    // when it is sound. Loading refuses the first.
    static std::vector<engine::DataError> Validate(const ShopConfiguration& configuration);

    void OnLoaded() override;
};

} // namespace game
