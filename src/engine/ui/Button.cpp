/*
 * Sends pointer clicks and scripted presses through Press, so both obey the same active and
 * interactable checks before onClick runs. The pointer-down event lets Selectable handle the press
 * first, then checks only for interactable.
 */
#include "Button.h"

#include "engine/Reflect.h"

namespace engine::ui {

void Button::Describe(TypeBuilder<Button>& type) {
    type.Field("onClick", &Button::_onClick)
        .Field("onPointerDown", &Button::_onPointerDown)
        .Operation("Press", &Button::Press);
}
ENGINE_DEFINE_TYPE(Button)

void Button::Press() {
    if (IsActiveAndEnabled() && IsInteractable()) {
        _onClick.Invoke();
    }
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (IsInteractable()) {
        _onPointerDown.Invoke();
    }
}

} // namespace engine::ui
