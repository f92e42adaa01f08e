#pragma once
// One tile of the shop: a look's picture, name and price, and what a tap on it
// will do ("TAP TO PURCHASE", "TAP TO EQUIP" or "EQUIPPED"). The shop gives
// each tile its catalogue index when it makes it; a tile never works it out
// from where it sits, since tiles may be spread over several pages.

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/ui/UI.h"

#include <string>

namespace game {

class ShopItem : public engine::Component {
    ENGINE_TYPE(ShopItem, engine::Component)
public:
    enum class ShopItemLayoutType { Horizontal = 0, Vertical = 1, Custom = 2 };

    // The tile's tap.
    void InteractItem();
    // Title, picture and price from the catalogue entry.
    void UpdateDisplay();
    // The state line and the price, from the save data's ownership.
    void UpdateItemInfoDisplay();
    void UpdateCoinDisplay(const engine::Color& coinColor, const engine::Color& textColor);
    // Designer tool: gathers the tile's parts under the container of its layout.
    void ApplyLayout();

    int Index() const { return _index; }
    void SetIndex(int index) { _index = index; }
    engine::ui::Text* TitleText() const { return _titleText.Get(); }
    engine::ui::Image* ShopItemImage() const { return _shopItemImage.Get(); }
    engine::ui::Image* CoinImage() const { return _coinImage.Get(); }
    engine::ui::Text* PriceText() const { return _priceText.Get(); }
    engine::ui::Text* ItemInfoText() const { return _itemInfoText.Get(); }
    // Whether the price group (the price text's parent) is shown.
    bool PriceShown() const;

    static constexpr const char* kEquipped = "EQUIPPED";
    static constexpr const char* kTapToEquip = "TAP TO EQUIP";
    static constexpr const char* kTapToPurchase = "TAP TO PURCHASE";

private:
    engine::Ref<engine::Transform> _shopItemHorizontalLayoutGroupTransform;
    engine::Ref<engine::Transform> _shopItemVerticalLayoutGroupTransform;
    engine::Ref<engine::Transform> _shopItemCustomLayoutGroupTransform;
    ShopItemLayoutType _shopItemLayout = ShopItemLayoutType::Vertical;
    float _shopItemLayoutSpacing = 0.0f;
    engine::Ref<engine::ui::Text> _titleText;
    engine::Ref<engine::ui::Image> _shopItemImage;
    engine::Ref<engine::ui::Image> _coinImage;
    engine::Ref<engine::ui::Text> _priceText;
    engine::Ref<engine::ui::Text> _itemInfoText;
    std::string _equippedConstant = kEquipped;
    std::string _tapToEquipConstant = kTapToEquip;
    std::string _tapToPurchaseConstant = kTapToPurchase;
    int _index = 0;
    // Shown only on the equipped tile, so the three states differ at a glance
    // and not only by their words.
    engine::Ref<engine::SceneObject> _equippedFrame;
    engine::Color _purchaseTextColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color _equipTextColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color _equippedTextColor{1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace game
