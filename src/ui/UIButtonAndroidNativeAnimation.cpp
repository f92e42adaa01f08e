/*
 * Plays a ripple by moving, scaling and fading one circle image. OnCreated caches the circle's
 * rect and the button on the same object, OnFirstFrame shrinks the circle to nothing so that it is
 * unseen until the first press, and OnPointerDown restarts the effect at the pressed point. Growth
 * and fade last equally long, so the circle reaches full size just as it becomes transparent.
 */
#include "UIButtonAndroidNativeAnimation.h"

#include "engine/Reflect.h"
#include "engine/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"

namespace game {

void UIButtonAndroidNativeAnimation::Describe(engine::TypeBuilder<UIButtonAndroidNativeAnimation>& type) {
    type.Field("_pressedColor", &UIButtonAndroidNativeAnimation::_pressedColor)
        .Field("_circleImage", &UIButtonAndroidNativeAnimation::_circleImage)
        .Field("_animationDuration", &UIButtonAndroidNativeAnimation::_animationDuration);
}
ENGINE_DEFINE_TYPE(UIButtonAndroidNativeAnimation)

void UIButtonAndroidNativeAnimation::OnCreated() {
    if (const engine::ui::Image* circle = _circleImage.Get()) {
        _circleRectTransform = circle->Object().GetRectTransform();
    }
    _button = GetComponent<engine::ui::Button>();
}

void UIButtonAndroidNativeAnimation::OnFirstFrame() {
    if (engine::RectTransform* circle = _circleRectTransform.Get()) {
        circle->SetAnchoredPosition(engine::Vector2::Zero());
        circle->SetLocalScale(engine::Vector3::Zero());
    }
    if (engine::ui::Image* image = _circleImage.Get()) {
        image->SetColor(_pressedColor);
    }
}

void UIButtonAndroidNativeAnimation::OnPointerDown(engine::ui::PointerEventData& eventData) {
    const engine::ui::Button* button = _button.Get();
    engine::RectTransform* circle = _circleRectTransform.Get();
    engine::ui::Image* image = _circleImage.Get();
    const engine::RectTransform* rect = Object().GetRectTransform();
    // All conditions are checked before anything changes, so a press that is turned down leaves a
    // running ripple alone.
    if (button == nullptr || !button->IsInteractable() || circle == nullptr || image == nullptr ||
        rect == nullptr) {
        return;
    }
    // Converts the press from screen coordinates to this object's own; if that gives no point, the
    // press is ignored.
    const auto local = engine::ui::ScreenPointToLocalPointInRectangle(*rect, eventData.position, nullptr);
    if (!local) {
        return;
    }
    // The scale tween belongs to the rect and the fade to the image, so both need stopping.
    // Otherwise a quick second press would leave old and new tweens writing the same values.
    engine::Tween::KillAll(*circle);
    engine::Tween::KillAll(*image);
    circle->SetLocalPosition({local->x, local->y, 0.0f});
    circle->SetLocalScale(engine::Vector3::Zero());
    // The previous fade ended at alpha 0, so without this the next ripple would be invisible. It
    // also means that a ripple starts opaque whatever alpha _pressedColor has.
    image->SetAlpha(1.0f);
    engine::Tween::Scale(*circle, engine::Vector3::One(), _animationDuration)
        .SetEase(engine::Tween::DefaultEase())
        .SetUpdate(engine::TweenClock::Unscaled);
    engine::Tween::Fade(*image, 0.0f, _animationDuration)
        .SetEase(engine::Tween::DefaultEase())
        .SetUpdate(engine::TweenClock::Unscaled);
}

} // namespace game
