#include "UIViewCounter.h"

#include "flow/GameController.h"

#include "engine/Reflect.h"
#include "engine/Time.h"

#include <algorithm>

namespace game {

void UIViewCounter::Describe(engine::TypeBuilder<UIViewCounter>&) {}
ENGINE_DEFINE_TYPE(UIViewCounter)

void UIViewCounter::OnFirstFrame() {
    Show(SavedAmount());
}

void UIViewCounter::Show(int amount) {
    _amount = amount;
    if (engine::ui::Text* text = _text.Get()) {
        text->SetText(GameController::NumberToStringCommaNumber(amount));
    }
}

void UIViewCounter::UpdateText(float duration) {
    if (_animationRoutine) {
        StopRoutine(_animationRoutine);
    }
    // A counter that is switched off cannot count; it shows the amount at once.
    if (!IsActiveAndEnabled()) {
        Show(SavedAmount());
        return;
    }
    _animationRoutine = StartRoutine(CountToTarget(SavedAmount(), duration));
}

engine::Routine UIViewCounter::CountToTarget(int targetAmount, float duration) {
    const int start = _amount;
    float elapsed = 0.0f;
    while (elapsed < duration) {
        const double progress = std::clamp(elapsed / duration, 0.0f, 1.0f);
        // Truncated towards zero, in double so large amounts keep every digit.
        Show(static_cast<int>(start + progress * (static_cast<double>(targetAmount) - start)));
        co_await engine::Wait::NextFrame();
        elapsed += engine::Time::DeltaTime();
    }
    Show(targetAmount);
}

} // namespace game
