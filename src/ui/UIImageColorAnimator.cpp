/*
 * Builds the colour tweens for the base class's pulse routine, on the image component found at
 * creation. Without an image nothing is appended, though the routine still waits its usual times.
 */
#include "UIImageColorAnimator.h"

#include "engine/Reflect.h"
#include "engine/tween/Tween.h"

namespace game {

void UIImageColorAnimator::Describe(engine::TypeBuilder<UIImageColorAnimator>& type) {
    type.Field("_animationColor", &UIImageColorAnimator::_animationColor);
}
ENGINE_DEFINE_TYPE(UIImageColorAnimator)

void UIImageColorAnimator::OnCreated() {
    _image = GetComponent<engine::ui::Image>();
    if (const engine::ui::Image* image = _image.Get()) {
        _sourceColor = image->GetColor();
    }
}

void UIImageColorAnimator::AppendPulse(engine::Sequence& sequence) {
    if (engine::ui::Image* image = _image.Get()) {
        sequence.Append(engine::Tween::Tint(*image, _animationColor, _duration).SetEase(_ease))
            .Append(engine::Tween::Tint(*image, _sourceColor, _duration).SetEase(_ease));
    }
}

// Zero duration makes the return a jump rather than a fade, from whatever colour the pulse had
// reached.
void UIImageColorAnimator::AppendRestore(engine::Sequence& sequence) {
    if (engine::ui::Image* image = _image.Get()) {
        sequence.Append(engine::Tween::Tint(*image, _sourceColor, 0.0f).SetEase(_ease));
    }
}

} // namespace game
