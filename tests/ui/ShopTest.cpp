// The shop over a small catalogue of four looks (prices 0, 10, 30, 50), two
// tiles to a page: what the tiles show, buying, equipping, what is saved and
// what the robot wears.

#include "ScreenTest.h"

#include "arena/PlayerBody.h"
#include "save/SaveFile.h"
#include "ui/ShopItem.h"
#include "ui/UIInfo.h"
#include "ui/UIScrollRectSnapScroll.h"
#include "ui/UIShop.h"

namespace {

using namespace screentest;
using game::ShopItem;

class ShopTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        engine::Assets::SetRoot(std::string(TEST_FIXTURES) + "/shop");
    }

    // Starts the scene on the main menu and opens the shop.
    void OpenShop(game::SaveGameData data) {
        WriteSave(std::move(data));
        Launch("Shop");
        Reach({UIType::Display, UIType::MainMenu});
        Ui().DisplayUIShop();
        Frames(1);
    }
    static game::UIShop& Shop() { return *Ui().UIShop(); }
    static ShopItem& Tile(int index) { return *Shop().ShopItemArray().at(static_cast<std::size_t>(index)).Get(); }
    static std::string Label(int index) { return Tile(index).ItemInfoText()->GetText(); }
    static std::string RobotSprite() {
        return game::PlayerBody::Instance()->GetComponent<engine::SpriteRenderer>()->GetSprite()->Path();
    }
    // The save file once the writer has put down everything handed to it.
    std::string SavedText() const {
        EXPECT_TRUE(game::SaveGameController::Instance()->WaitForSaves());
        return ReadFile(dataDir / "GameData.dat");
    }
    game::SaveGameData Saved() const { return game::SaveFile::FromText(SavedText()); }

    static game::SaveGameData WithCoins(int coins) {
        game::SaveGameData data;
        data.Coin = coins;
        return data;
    }
};

TEST_F(ShopTest, TilesComeFromTheCatalogueInItsOrderAcrossPages) {
    OpenShop({});
    ASSERT_EQ(Shop().ShopItemArray().size(), 4u);
    const engine::Transform& content = Shop().SnapScroll()->GetTransform().GetChild(0)->Object().GetTransform();
    ASSERT_EQ(content.ChildCount(), 2);
    EXPECT_EQ(content.GetChild(1)->Object().Name(), "Shop Page (2)");
    // The third tile is the first on its page: its index is still 2.
    const ShopItem& third = Tile(2);
    EXPECT_EQ(third.Object().Name(), "Shop Item (3)");
    EXPECT_EQ(third.GetTransform().SiblingIndex(), 0);
    EXPECT_EQ(third.Index(), 2);
    EXPECT_EQ(third.TitleText()->GetText(), "Blue");
    EXPECT_EQ(third.PriceText()->GetText(), "30");
    EXPECT_EQ(third.ShopItemImage()->GetSprite()->Path(), "sprites/Look2.svg");
    EXPECT_EQ(Shop().SnapScroll()->PageCount(), 2);

    // A fresh save owns and wears the first look.
    EXPECT_EQ(Label(0), ShopItem::kEquipped);
    EXPECT_FALSE(Tile(0).PriceShown());
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(Label(i), ShopItem::kTapToPurchase) << i;
        EXPECT_TRUE(Tile(i).PriceShown()) << i;
    }
    EXPECT_EQ(RobotSprite(), "sprites/Look0.svg");
}

TEST_F(ShopTest, BuyingNeedsThePriceAndDoesNotEquip) {
    OpenShop(WithCoins(9));
    const std::string before = SavedText();
    Tile(1).InteractItem();
    EXPECT_EQ(Ui().ActiveUI(), UIType::Info);
    EXPECT_EQ(Ui().UIInfo()->CurrentInfo(), game::UIInfo::InfoType::FailedShopItemPurchase);
    EXPECT_FALSE(Data().OwnShopItemArray[1]);
    EXPECT_EQ(Data().Coin, 9);
    EXPECT_EQ(SavedText(), before);
    Ui().UIHide();
    EXPECT_EQ(Ui().ActiveUI(), UIType::Shop);

    // Exactly the price: bought, the bolts gone, still wearing the first look.
    Data().Coin = 10;
    Tile(1).InteractItem();
    EXPECT_EQ(Ui().ActiveUI(), UIType::Shop);
    EXPECT_TRUE(Data().OwnShopItemArray[1]);
    EXPECT_EQ(Data().Coin, 0);
    EXPECT_EQ(Data().CurrentEquippedShopItem, 0);
    EXPECT_EQ(Label(1), ShopItem::kTapToEquip);
    EXPECT_FALSE(Tile(1).PriceShown());
    EXPECT_EQ(RobotSprite(), "sprites/Look0.svg");
    const game::SaveGameData saved = Saved();
    EXPECT_TRUE(saved.OwnShopItemArray[1]);
    EXPECT_EQ(saved.Coin, 0);
}

TEST_F(ShopTest, EquippingAnOwnedLookSavesItAndDressesTheRobot) {
    game::SaveGameData data;
    data.OwnShopItemArray[3] = true;
    OpenShop(data);
    Tile(3).InteractItem();
    EXPECT_EQ(Data().CurrentEquippedShopItem, 3);
    EXPECT_EQ(Saved().CurrentEquippedShopItem, 3);
    EXPECT_EQ(Label(3), ShopItem::kEquipped);
    EXPECT_EQ(Label(0), ShopItem::kTapToEquip);
    EXPECT_EQ(RobotSprite(), "sprites/Look3.svg");

    // The worn look again: nothing changes and nothing is written.
    const std::string before = SavedText();
    std::filesystem::remove(dataDir / "GameData.dat");
    Tile(3).InteractItem();
    EXPECT_TRUE(game::SaveGameController::Instance()->WaitForSaves());
    EXPECT_FALSE(std::filesystem::exists(dataDir / "GameData.dat"));
    EXPECT_EQ(Data().CurrentEquippedShopItem, 3);
    WriteFile(dataDir / "GameData.dat", before);

    // Starting again from the save, the robot wears it from the first frame.
    engine::Engine::Reset();
    engine::Assets::SetRoot(std::string(TEST_FIXTURES) + "/shop");
    Launch("Shop");
    EXPECT_EQ(RobotSprite(), "sprites/Look3.svg");
    // A reset of the game puts the first look back on.
    Data().ResetGame();
    EXPECT_EQ(RobotSprite(), "sprites/Look0.svg");
}

// A save edited by hand (or by an older catalogue) can name a look that is not
// there or not owned: the first look is worn and owned instead.
TEST_F(ShopTest, AnEquippedLookTheSaveCannotHaveFallsBackToTheFirst) {
    struct Case {
        int equipped;
        bool owned;
    };
    for (const Case c : {Case{7, true}, Case{-3, true}, Case{2, false}}) {
        game::SaveGameData data;
        data.OwnShopItemArray[0] = false;
        if (c.equipped >= 0 && c.owned) {
            data.OwnShopItemArray[static_cast<std::size_t>(c.equipped)] = true;
        }
        data.CurrentEquippedShopItem = c.equipped;
        OpenShop(data);
        EXPECT_EQ(Data().CurrentEquippedShopItem, 0) << c.equipped;
        EXPECT_TRUE(Data().OwnShopItemArray[0]) << c.equipped;
        EXPECT_EQ(Label(0), ShopItem::kEquipped) << c.equipped;
        EXPECT_EQ(RobotSprite(), "sprites/Look0.svg") << c.equipped;
        engine::Engine::Reset();
        engine::Assets::SetRoot(std::string(TEST_FIXTURES) + "/shop");
    }
}

TEST_F(ShopTest, TheShopReopensOnItsFirstPage) {
    OpenShop({});
    game::UIScrollRectSnapScroll& pages = *Shop().SnapScroll();
    pages.NextPage();
    Frames(30);
    EXPECT_EQ(pages.CurrentPage(), 1);
    Ui().UIHide();
    EXPECT_EQ(Ui().ActiveUI(), UIType::MainMenu);
    EXPECT_EQ(pages.CurrentPage(), 0);
    EXPECT_FALSE(pages.Lerping());
}

} // namespace
