/*
 * Supplies colour or alpha steps for a base class that plays them in a sequence. TweenTo builds
 * the tweens for both hooks: a pulse goes to the animation value and back, and a restore goes back
 * only. The way back leads to the colour recorded in OnCreated, and without a graphic nothing is
 * appended.
 */
#include "UIColorAnimator.h"

#include "engine/Reflect.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"

namespace game {

void UIColorAnimator::Describe(engine::TypeBuilder<UIColorAnimator>& type) {
    type.Field("_animatedProperty", &UIColorAnimator::_animatedProperty)
        .Field("_animationColor", &UIColorAnimator::_animationColor)
        .Field("_animationAlpha", &UIColorAnimator::_animationAlpha);
}
ENGINE_DEFINE_TYPE(UIColorAnimator)

void UIColorAnimator::OnCreated() {
    _graphic = GetComponent<engine::ui::Graphic>();
    if (const engine::ui::Graphic* graphic = _graphic.Get()) {
        _sourceColor = graphic->GetColor();
    }
}

engine::Tween UIColorAnimator::TweenTo(engine::ui::Graphic& graphic, bool pulse, float duration) const {
    switch (_animatedProperty) {
    case AnimatedPropertyType::Alpha:
        // Fading back uses only the alpha of the recorded colour, so in this mode a colour set
        // elsewhere in the meantime is kept.
        return engine::Tween::Fade(graphic, pulse ? _animationAlpha : _sourceColor.a, duration)
            .SetEase(_ease);
    case AnimatedPropertyType::Color:
        // Leaves the switch for the tint below, which also gives the function a return for a value
        // outside the enum.
        break;
    }
    return engine::Tween::Tint(graphic, pulse ? _animationColor : _sourceColor, duration).SetEase(_ease);
}

void UIColorAnimator::AppendPulse(engine::Sequence& sequence) {
    if (engine::ui::Graphic* graphic = _graphic.Get()) {
        // Out and back each take the full _duration, so one pulse lasts twice that long.
        sequence.Append(TweenTo(*graphic, true, _duration)).Append(TweenTo(*graphic, false, _duration));
    }
}

void UIColorAnimator::AppendRestore(engine::Sequence& sequence) {
    if (engine::ui::Graphic* graphic = _graphic.Get()) {
        // Zero duration makes the return immediate.
        sequence.Append(TweenTo(*graphic, false, 0.0f));
    }
}

} // namespace game
