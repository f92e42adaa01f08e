#pragma once
// A touch ripple on a button: a circle grows from where the button was
// pressed and fades out. Nothing happens while the button is not interactable.
// The tweens run on unscaled time, so the ripple plays over a paused game.

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/RectTransform.h"
#include "engine/ui/UI.h"

namespace game {

class UIButtonAndroidNativeAnimation : public engine::Component, public engine::ui::PointerDownHandler {
    ENGINE_TYPE(UIButtonAndroidNativeAnimation, engine::Component)
public:
    void OnPointerDown(engine::ui::PointerEventData& eventData) override;

protected:
    void OnCreated() override;
    void OnFirstFrame() override;

private:
    engine::Color _pressedColor = engine::Color::White();
    engine::Ref<engine::ui::Image> _circleImage;
    engine::Ref<engine::RectTransform> _circleRectTransform;
    engine::Ref<engine::ui::Button> _button;
    float _animationDuration = 0.5f;
};

} // namespace game
