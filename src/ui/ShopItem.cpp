/*
 * Fills one shop tile from two sources: the shop configuration gives the name, picture and price,
 * and the save data decides which of three states is shown. The stored index selects the entry in
 * both, so it has to be set before either update runs. A tap only passes that index to the shop;
 * InteractItem does not refresh the tile itself. Each widget is checked on its own, so a tile that
 * lacks one still updates the others.
 */
#include "ShopItem.h"

#include "UIController.h"
#include "UIShop.h"

#include "flow/ShopConfiguration.h"
#include "save/SaveGameController.h"

#include "engine/Reflect.h"
#include "engine/ui/UI.h"

#include <vector>

namespace game {

// The registered names are strings kept apart from the member pointers, so renaming a member in
// code leaves its registered name as it was.
void ShopItem::Describe(engine::TypeBuilder<ShopItem>& type) {
    using C = ShopItem;
    type.Field("_shopItemHorizontalLayoutGroupTransform", &C::_shopItemHorizontalLayoutGroupTransform)
        .Field("_shopItemVerticalLayoutGroupTransform", &C::_shopItemVerticalLayoutGroupTransform)
        .Field("_shopItemCustomLayoutGroupTransform", &C::_shopItemCustomLayoutGroupTransform)
        .Field("_shopItemLayout", &C::_shopItemLayout)
        .Field("_shopItemLayoutSpacing", &C::_shopItemLayoutSpacing)
        .Field("_titleText", &C::_titleText)
        .Field("_shopItemImage", &C::_shopItemImage)
        .Field("_coinImage", &C::_coinImage)
        .Field("_priceText", &C::_priceText)
        .Field("_itemInfoText", &C::_itemInfoText)
        .Field("_equippedConstant", &C::_equippedConstant)
        .Field("_tapToEquipConstant", &C::_tapToEquipConstant)
        .Field("_tapToPurchaseConstant", &C::_tapToPurchaseConstant)
        .Field("_index", &C::_index)
        .Field("_equippedFrame", &C::_equippedFrame)
        .Field("_purchaseTextColor", &C::_purchaseTextColor)
        .Field("_equipTextColor", &C::_equipTextColor)
        .Field("_equippedTextColor", &C::_equippedTextColor)
        .Operation("InteractItem", &C::InteractItem)
        .Operation("UpdateDisplay", &C::UpdateDisplay)
        .Operation("UpdateItemInfoDisplay", &C::UpdateItemInfoDisplay)
        .Operation("ApplyLayout", &C::ApplyLayout);
}
ENGINE_DEFINE_TYPE(ShopItem)

namespace {

// Finds the object that is switched to show or hide the price. It is the text's parent, so
// whatever else sits under that parent goes with it. The result is null for a missing text or one
// without a parent, and both callers check for that.
engine::SceneObject* PriceGroupOf(const engine::ui::Text* priceText) {
    if (priceText == nullptr) {
        return nullptr;
    }
    engine::Transform* parent = priceText->GetTransform().Parent();
    return parent != nullptr ? &parent->Object() : nullptr;
}

} // namespace

void ShopItem::InteractItem() {
    const UIController* controller = UIController::Instance();
    // The tile does not decide between buying and equipping. It hands over its index, and the tap
    // is dropped when there is no controller or no shop.
    if (UIShop* shop = controller != nullptr ? controller->UIShop() : nullptr) {
        shop->InteractItem(_index);
    }
}

void ShopItem::UpdateDisplay() {
    const ShopConfiguration* shop = ShopConfiguration::TryInstance();
    const ShopItemData* item = shop != nullptr ? shop->Item(_index) : nullptr;
    // Without an entry for this index the tile keeps its old title, picture and price instead of
    // being blanked.
    if (item == nullptr) {
        return;
    }
    if (engine::ui::Text* title = _titleText.Get()) {
        title->SetText(item->Name);
    }
    if (engine::ui::Image* image = _shopItemImage.Get()) {
        image->SetSprite(item->ShopSprite.Get());
    }
    if (engine::ui::Text* price = _priceText.Get()) {
        price->SetText(std::to_string(item->Price));
    }
}

void ShopItem::UpdateItemInfoDisplay() {
    const SaveGameController* save = SaveGameController::Instance();
    // The index goes straight into the ownership array below, so it is checked at both ends. With
    // n items, 0 to n - 1 pass, while -1 and n leave the tile unchanged.
    if (save == nullptr || _index < 0 || _index >= static_cast<int>(SaveGameData::kShopItemCount)) {
        return;
    }
    const SaveGameData& data = save->SaveGameData();
    const bool owned = data.OwnShopItemArray[static_cast<std::size_t>(_index)];
    // Ownership comes first: an item that is marked as equipped but not owned counts as not
    // equipped, so the frame cannot appear beside the purchase text.
    const bool equipped = owned && _index == data.CurrentEquippedShopItem;
    if (engine::SceneObject* priceGroup = PriceGroupOf(_priceText.Get())) {
        priceGroup->SetActive(!owned);
    }
    if (engine::SceneObject* frame = _equippedFrame.Get()) {
        frame->SetActive(equipped);
    }
    if (engine::ui::Text* info = _itemInfoText.Get()) {
        // Text and colour test the same conditions in the same order, so they always match: not
        // owned gives purchase, owned and equipped gives equipped, and owned alone gives equip.
        info->SetText(!owned ? _tapToPurchaseConstant : equipped ? _equippedConstant : _tapToEquipConstant);
        info->SetColor(!owned ? _purchaseTextColor : equipped ? _equippedTextColor : _equipTextColor);
    }
}

bool ShopItem::PriceShown() const {
    // Reads the group's own active flag, the one UpdateItemInfoDisplay sets. A tile without a
    // price group counts as not showing a price.
    const engine::SceneObject* priceGroup = PriceGroupOf(_priceText.Get());
    return priceGroup != nullptr && priceGroup->ActiveSelf();
}

void ShopItem::UpdateCoinDisplay(const engine::Color& coinColor, const engine::Color& textColor) {
    if (engine::ui::Image* coin = _coinImage.Get()) {
        coin->SetColor(coinColor);
    }
    if (engine::ui::Text* price = _priceText.Get()) {
        price->SetColor(textColor);
    }
}

void ShopItem::ApplyLayout() {
    // The order has to match ShopItemLayoutType, because the layout value is used below as an
    // index: Horizontal is 0, Vertical is 1 and Custom is 2.
    engine::Transform* containers[] = {_shopItemHorizontalLayoutGroupTransform.Get(),
                                       _shopItemVerticalLayoutGroupTransform.Get(),
                                       _shopItemCustomLayoutGroupTransform.Get()};
    std::vector<engine::Transform*> parts;
    for (engine::Transform* container : containers) {
        if (container != nullptr) {
            // The children are gathered in a separate list before any of them moves, since
            // reparenting changes the child lists that this loop reads. Parts already under the
            // target are gathered too.
            parts.insert(parts.end(), container->Children().begin(), container->Children().end());
        }
    }
    engine::Transform* target = containers[static_cast<int>(_shopItemLayout)];
    // Checked before the first move, so a layout without a container leaves the parts where they
    // are.
    if (target == nullptr) {
        return;
    }
    for (engine::Transform* part : parts) {
        part->SetParent(target, false);
        if (_shopItemLayout == ShopItemLayoutType::Custom) {
            if (auto* rect = dynamic_cast<engine::RectTransform*>(part)) {
                // Both anchors sit at the middle of the container, so the part hangs on one point
                // and is not stretched with the container's size.
                rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            }
        }
    }
    if (_shopItemLayout != ShopItemLayoutType::Custom) {
        if (auto* group = target->Object().GetComponent<engine::ui::LayoutGroup>()) {
            group->SetSpacing(_shopItemLayoutSpacing);
        }
    }
    if (!parts.empty()) {
        // The first part gathered becomes the picture if it has an image. Horizontal children come
        // first, then vertical, then custom, so the order of children matters. Without an image
        // there, the old reference stays.
        if (engine::ui::Image* image = parts.front()->Object().GetComponent<engine::ui::Image>()) {
            _shopItemImage = image;
        }
    }
}

} // namespace game
