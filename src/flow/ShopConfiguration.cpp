/*
 * Holds the shop catalogue and answers lookups by position in its item list. Prices and the
 * equipped item both go through that position, which must also fit the ownership array in the save
 * data. Loading validates the catalogue and throws if a problem is found.
 */
#include "ShopConfiguration.h"

#include "engine/Reflect.h"

#include <string>

namespace game {

void ShopConfiguration::Describe(engine::TypeBuilder<ShopConfiguration>& type) {
    type.Field("ShopSubtypeList", &ShopConfiguration::ShopSubtypeList)
        .Field("ShopItemList", &ShopConfiguration::ShopItemList);
}
ENGINE_DEFINE_TYPE(ShopConfiguration)

const ShopItemData* ShopConfiguration::Item(int index) const {
    // An index out of range gives null, as does an entry whose reference is empty, so callers need
    // one test.
    if (index < 0 || index >= ItemCount()) {
        return nullptr;
    }
    return ShopItemList[static_cast<std::size_t>(index)].Get();
}

int ShopConfiguration::PriceAtTypeIndex(ShopType::ItemType type, int fallback) const {
    const ShopItemData* item = Item(static_cast<int>(type));
    return item != nullptr ? item->Price : fallback;
}

int ShopConfiguration::MendEquippedItem(SaveGameData& data) const {
    if (ShopItemList.empty()) {
        // With no items there is nothing to equip, and the save data is left untouched.
        return -1;
    }
    const int index = data.CurrentEquippedShopItem;
    // The kMaxItems test keeps the ownership lookup below inside its array.
    const bool inCatalogue = index >= 0 && index < ItemCount() && index < static_cast<int>(kMaxItems);
    if (!inCatalogue || !data.OwnShopItemArray[static_cast<std::size_t>(index)]) {
        // Entry 0 is granted as well as equipped, so the equipped item is an owned one. With 8
        // items, an equipped index of 9 becomes 0.
        data.CurrentEquippedShopItem = 0;
        data.OwnShopItemArray[0] = true;
    }
    return data.CurrentEquippedShopItem;
}

std::vector<engine::DataError> ShopConfiguration::Validate(const ShopConfiguration& configuration) {
    std::vector<engine::DataError> problems;
    const std::string& file = configuration.Path();
    if (configuration.ShopItemList.size() > kMaxItems) {
        problems.emplace_back(file, "", "ShopItemList",
                              "holds " + std::to_string(configuration.ShopItemList.size()) +
                                  " items; the save data keeps ownership of at most " +
                                  std::to_string(kMaxItems));
    }
    for (std::size_t i = 0; i < configuration.ShopItemList.size(); ++i) {
        const ShopItemData* item = configuration.ShopItemList[i].Get();
        const std::string entry = "ShopItemList[" + std::to_string(i) + "]";
        if (item == nullptr) {
            problems.emplace_back(file, "", entry, "every entry needs an item");
            // Skips the price test, which would read through the null item.
            continue;
        }
        if (item->Price < 0) {
            problems.emplace_back(item->Path(), "", "Price",
                                  "is " + std::to_string(item->Price) + " (" + entry + " of " + file +
                                      "); a price cannot be negative");
        }
    }
    return problems;
}

void ShopConfiguration::OnLoaded() {
    std::vector<engine::DataError> problems = Validate(*this);
    if (!problems.empty()) {
        // Only the first problem is thrown; call Validate directly to get them all.
        throw problems.front();
    }
}

} // namespace game
