#pragma once
// The score counter: shows the saved score and counts to each new amount.

#include "UIViewCounter.h"

namespace game {

class UIViewScore : public UIViewCounter {
    ENGINE_TYPE(UIViewScore, UIViewCounter)
public:
    // Counts from the number shown to the saved score over `duration` seconds.
    void UpdateScoreText(float duration) { UpdateText(duration); }
    engine::Routine ScoreCountToTarget(int targetAmount, float duration) {
        return CountToTarget(targetAmount, duration);
    }
    int ScoreAmount() const { return _amount; }
    engine::ui::Text* ScoreText() const { return _text.Get(); }

protected:
    int SavedAmount() const override;
};

} // namespace game
