/*
 * Supplies the tint steps of a text's colour pulse: OnCreated notes the text's colour once, and
 * both the pulse and the restore lead back to it.
 */
#include "UITextColorAnimator.h"

#include "engine/Reflect.h"
#include "engine/tween/Tween.h"

namespace game {

void UITextColorAnimator::Describe(engine::TypeBuilder<UITextColorAnimator>& type) {
    type.Field("_animationColor", &UITextColorAnimator::_animationColor);
}
ENGINE_DEFINE_TYPE(UITextColorAnimator)

void UITextColorAnimator::OnCreated() {
    _text = GetComponent<engine::ui::Text>();
    // Without a text the colour stays at its default and the two Append methods add nothing.
    if (const engine::ui::Text* text = _text.Get()) {
        _sourceColor = text->GetColor();
    }
}

void UITextColorAnimator::AppendPulse(engine::Sequence& sequence) {
    if (engine::ui::Text* text = _text.Get()) {
        // Out and back each take _duration, so 0.5 seconds gives a one-second pulse.
        sequence.Append(engine::Tween::Tint(*text, _animationColor, _duration).SetEase(_ease))
            .Append(engine::Tween::Tint(*text, _sourceColor, _duration).SetEase(_ease));
    }
}

void UITextColorAnimator::AppendRestore(engine::Sequence& sequence) {
    if (engine::ui::Text* text = _text.Get()) {
        sequence.Append(engine::Tween::Tint(*text, _sourceColor, 0.0f).SetEase(_ease));
    }
}

} // namespace game
