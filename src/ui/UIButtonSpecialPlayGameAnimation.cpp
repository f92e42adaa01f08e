/*
 * Supplies the scale steps that its base class asks for, one pulse and one restore, as tweens
 * appended to a given sequence. Both return to the scale recorded in OnCreated, and the length and
 * ease come from inherited members. Without a rect transform nothing is appended.
 */
#include "UIButtonSpecialPlayGameAnimation.h"

#include "engine/Reflect.h"
#include "engine/SceneObject.h"
#include "engine/tween/Tween.h"

namespace game {

void UIButtonSpecialPlayGameAnimation::Describe(engine::TypeBuilder<UIButtonSpecialPlayGameAnimation>& type) {
    type.Field("_animationScale", &UIButtonSpecialPlayGameAnimation::_animationScale)
        .Field("_animateOnEnable", &UIButtonSpecialPlayGameAnimation::_animateOnEnable);
}
ENGINE_DEFINE_TYPE(UIButtonSpecialPlayGameAnimation)

void UIButtonSpecialPlayGameAnimation::OnCreated() {
    _rectTransform = Object().GetRectTransform();
    if (const engine::RectTransform* rect = _rectTransform.Get()) {
        // Recorded once at creation, so a restart in the middle of a pulse does not take the
        // enlarged scale for the normal one.
        _sourceScale = rect->LocalScale();
    }
}

void UIButtonSpecialPlayGameAnimation::OnEnabled() {
    if (_animateOnEnable) {
        // Stopping first keeps a pulse left from an earlier start from running beside the new one.
        StopAnimation();
        StartAnimation();
    }
}

void UIButtonSpecialPlayGameAnimation::AppendPulse(engine::Sequence& sequence) {
    if (engine::RectTransform* rect = _rectTransform.Get()) {
        // The animation scale is a target, not a factor: a button of scale 2 would go to 1.04, not
        // 2.08. It has no z, so the recorded z is kept.
        const engine::Vector3 pulse{_animationScale.x, _animationScale.y, _sourceScale.z};
        sequence.Append(engine::Tween::Scale(*rect, pulse, _duration).SetEase(_ease))
            .Append(engine::Tween::Scale(*rect, _sourceScale, _duration).SetEase(_ease));
    }
}

void UIButtonSpecialPlayGameAnimation::AppendRestore(engine::Sequence& sequence) {
    if (engine::RectTransform* rect = _rectTransform.Get()) {
        // With a duration of zero this step sets the scale at once instead of easing back.
        sequence.Append(engine::Tween::Scale(*rect, _sourceScale, 0.0f).SetEase(_ease));
    }
}

} // namespace game
