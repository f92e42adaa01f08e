#pragma once
// The coin pill of the menus: the bolt icon and the count. Designers copy its
// colours onto every shop tile's price so the two always match.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/UI.h"

#include <cstdint>

namespace game {

class CoinContainer : public engine::Component {
    ENGINE_TYPE(CoinContainer, engine::Component)
public:
    enum class UpdateCurrencyFlags : std::uint32_t {
        CoinColor = 1,
        CoinImage = 2,
        CoinTextColor = 4,
        CoinTextFont = 8,
    };

    // Every tile's price takes the icon's and the text's colours (both,
    // whatever the flags).
    void UpdateShopItemColors(UpdateCurrencyFlags currencyFlags);

    engine::ui::Image* CoinImage() const { return _coinImage.Get(); }
    engine::ui::Text* CoinViewText() const { return _coinViewText.Get(); }

private:
    engine::Ref<engine::ui::Image> _coinImage;
    engine::Ref<engine::ui::Text> _coinViewText;
};

} // namespace game
