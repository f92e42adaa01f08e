// The shop's catalogue: what loading refuses, and how an equipped look the
// save cannot have is mended.

#include "support/EngineFixture.h"

#include "flow/ShopConfiguration.h"

#include <memory>

namespace {

using game::ShopConfiguration;
using game::ShopItemData;

// Builds small catalogues in memory and checks three things against them: what validation reports,
// how a save's equipped look is mended, and which price a rewarded video pays. The fixture owns
// the items while a catalogue refers to them, so items from every Catalogue() call live until the
// test ends.
class ShopConfigurationTest : public testsupport::EngineTest {
protected:
    // A catalogue of `count` looks priced 0, 10, 20, …
    ShopConfiguration Catalogue(std::size_t count) {
        ShopConfiguration shop;
        shop.SetPath("resources/ShopConfiguration.json");
        for (std::size_t i = 0; i < count; ++i) {
            // Each item has its own allocation, so the pointers handed to the catalogue stay good
            // when the vector grows.
            auto& item = items.emplace_back(std::make_unique<ShopItemData>());
            item->SetPath("config/shop/Look" + std::to_string(i) + ".json");
            item->Price = static_cast<int>(i) * 10;
            shop.ShopItemList.emplace_back(item.get());
        }
        return shop;
    }
    std::vector<std::unique_ptr<ShopItemData>> items;
};

TEST_F(ShopConfigurationTest, ProblemsNameTheirFileAndField) {
    // 50 looks is the most a catalogue may hold, and a price of 0 is accepted; 51 looks is refused
    // below.
    EXPECT_TRUE(ShopConfiguration::Validate(Catalogue(50)).empty());

    ShopConfiguration tooMany = Catalogue(51);
    auto problems = ShopConfiguration::Validate(tooMany);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].File(), "resources/ShopConfiguration.json");
    EXPECT_EQ(problems[0].Field(), "ShopItemList");
    EXPECT_THROW(tooMany.OnLoaded(), engine::DataError);

    ShopConfiguration broken = Catalogue(3);
    broken.ShopItemList[1]->Price = -5;
    // An empty reference has no file of its own, so the problem is reported against the catalogue,
    // with the index in the field name.
    broken.ShopItemList[2] = engine::AssetRef<ShopItemData>();
    problems = ShopConfiguration::Validate(broken);
    // Validation carries on after the first problem and reports both in list order.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].File(), "config/shop/Look1.json");
    EXPECT_EQ(problems[0].Field(), "Price");
    EXPECT_EQ(problems[1].File(), "resources/ShopConfiguration.json");
    EXPECT_EQ(problems[1].Field(), "ShopItemList[2]");
}

TEST_F(ShopConfigurationTest, AnEquippedLookOutsideTheCatalogueOrNotOwnedFallsBackToTheFirst) {
    struct Case {
        int equipped;
        bool owned;
        int expected;
    };
    const ShopConfiguration shop = Catalogue(4);
    for (const Case c : {Case{3, true, 3}, Case{3, false, 0}, Case{4, true, 0}, Case{-1, true, 0},
                         Case{49, true, 0}, Case{1000, true, 0}}) {
        game::SaveGameData data;
        // Cleared so that the ownership check at the end of the loop proves that falling back to
        // the first look also grants it.
        data.OwnShopItemArray[0] = false;
        // -1 and 1000 have no slot in the ownership array. 4 and 49 do and are marked owned, but a
        // catalogue of four looks ends at index 3, so they fall back too.
        if (c.equipped >= 0 && c.equipped < 50) {
            data.OwnShopItemArray[static_cast<std::size_t>(c.equipped)] = c.owned;
        }
        data.CurrentEquippedShopItem = c.equipped;
        EXPECT_EQ(shop.MendEquippedItem(data), c.expected) << c.equipped;
        EXPECT_EQ(data.CurrentEquippedShopItem, c.expected) << c.equipped;
        EXPECT_TRUE(data.OwnShopItemArray[static_cast<std::size_t>(c.expected)]) << c.equipped;
    }
    // Nothing to wear: the save is left as it is.
    game::SaveGameData data;
    data.CurrentEquippedShopItem = 7;
    EXPECT_EQ(Catalogue(0).MendEquippedItem(data), -1);
    EXPECT_EQ(data.CurrentEquippedShopItem, 7);
}

TEST_F(ShopConfigurationTest, TheRewardedVideoPaysThePriceAtTheItemTypesPlace) {
    const ShopConfiguration shop = Catalogue(4);
    // 20 is the price of the look at index 2. 25 is no price in this catalogue, so the second
    // result can only be the fallback passed in.
    EXPECT_EQ(shop.PriceAtTypeIndex(game::ShopType::ItemType::DefaultBot, 25), 20);
    EXPECT_EQ(shop.PriceAtTypeIndex(game::ShopType::ItemType::SnowflakeBot, 25), 25);
}

} // namespace
