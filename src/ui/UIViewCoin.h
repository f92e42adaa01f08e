#pragma once
// The coin counter: shows the saved coins and counts to each new amount.

#include "UIViewCounter.h"

namespace game {

class UIViewCoin : public UIViewCounter {
    ENGINE_TYPE(UIViewCoin, UIViewCounter)
public:
    // Counts from the number shown to the saved coins over `duration` seconds.
    void UpdateCoinText(float duration) { UpdateText(duration); }
    engine::Routine CoinCountToTarget(int targetAmount, float duration) {
        return CountToTarget(targetAmount, duration);
    }
    int CoinAmount() const { return _amount; }
    engine::ui::Text* CoinText() const { return _text.Get(); }

protected:
    int SavedAmount() const override;
};

} // namespace game
