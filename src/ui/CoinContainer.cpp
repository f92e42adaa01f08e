/*
 * Copies the pill's current icon and text colours onto the shop tiles when asked; nothing here
 * watches for later colour changes, so a recolour needs another call.
 */
#include "CoinContainer.h"

#include "ShopItem.h"

#include "engine/Reflect.h"

namespace game {

void CoinContainer::Describe(engine::TypeBuilder<CoinContainer>& type) {
    type.Field("_coinImage", &CoinContainer::_coinImage)
        .Field("_coinViewText", &CoinContainer::_coinViewText)
        .Operation("UpdateShopItemColors", &CoinContainer::UpdateShopItemColors);
}
ENGINE_DEFINE_TYPE(CoinContainer)

void CoinContainer::UpdateShopItemColors(UpdateCurrencyFlags) {
    const engine::ui::Image* image = _coinImage.Get();
    const engine::ui::Text* text = _coinViewText.Get();
    // White stands in for the colour of an unset image or text.
    const engine::Color coinColor = image != nullptr ? image->GetColor() : engine::Color::White();
    const engine::Color textColor = text != nullptr ? text->GetColor() : engine::Color::White();
    // Inactive tiles are included, so those on a closed page also match when it opens.
    for (ShopItem* item : engine::FindAll<ShopItem>(engine::IncludeInactive::Yes)) {
        item->UpdateCoinDisplay(coinColor, textColor);
    }
}

} // namespace game
