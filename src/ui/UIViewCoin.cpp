/*
 * Feeds the saved coins to the shared counter and names its text field and count operation for the
 * data loader.
 */
#include "UIViewCoin.h"

#include "save/SaveGameController.h"

#include "engine/Reflect.h"

namespace game {

void UIViewCoin::Describe(engine::TypeBuilder<UIViewCoin>& type) {
    type.Field("_coinText", &UIViewCoin::_text).Operation("UpdateCoinText", &UIViewCoin::UpdateCoinText);
}
ENGINE_DEFINE_TYPE(UIViewCoin)

int UIViewCoin::SavedAmount() const {
    // Without a save controller the counter shows 0.
    const SaveGameController* save = SaveGameController::Instance();
    return save != nullptr ? save->SaveGameData().Coin : 0;
}

} // namespace game
