/*
 * Supplies the fade steps of a text's pulse: OnCreated notes the text's alpha once, and both the
 * pulse and the restore return to that noted value.
 */
#include "UITextAlphaAnimator.h"

#include "engine/Reflect.h"
#include "engine/tween/Tween.h"

namespace game {

void UITextAlphaAnimator::Describe(engine::TypeBuilder<UITextAlphaAnimator>& type) {
    // _sourceAlpha is not registered, because OnCreated reads it from the text.
    type.Field("_animationAlpha", &UITextAlphaAnimator::_animationAlpha);
}
ENGINE_DEFINE_TYPE(UITextAlphaAnimator)

void UITextAlphaAnimator::OnCreated() {
    _text = GetComponent<engine::ui::Text>();
    if (const engine::ui::Text* text = _text.Get()) {
        _sourceAlpha = text->Alpha();
    }
}

void UITextAlphaAnimator::AppendPulse(engine::Sequence& sequence) {
    if (engine::ui::Text* text = _text.Get()) {
        // Each half lasts _duration, so a full pulse takes twice that.
        sequence.Append(engine::Tween::Fade(*text, _animationAlpha, _duration).SetEase(_ease))
            .Append(engine::Tween::Fade(*text, _sourceAlpha, _duration).SetEase(_ease));
    }
}

void UITextAlphaAnimator::AppendRestore(engine::Sequence& sequence) {
    if (engine::ui::Text* text = _text.Get()) {
        // Zero duration makes this a jump back instead of a visible fade.
        sequence.Append(engine::Tween::Fade(*text, _sourceAlpha, 0.0f).SetEase(_ease));
    }
}

} // namespace game
