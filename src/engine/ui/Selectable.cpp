/*
 * Turns pointer events and the interactable flag into one of four states, and tints the target
 * graphic with that state's colour. The pointer handlers just record flags; the tint follows when
 * UpdateVisualState next reads them through CurrentState. Enabling registers the control with the
 * canvas system, and disabling takes it out, clears the flags and removes the tint.
 */
#include "Selectable.h"

#include "CanvasGroup.h"
#include "engine/ui/internal/CanvasSystem.h"
#include "Graphic.h"

#include "engine/Reflect.h"

#include <algorithm>

namespace engine::ui {

void Selectable::Describe(TypeBuilder<Selectable>& type) {
    DescribeEnum<Transition>({{Transition::None, "None"}, {Transition::ColorTint, "ColorTint"}});
    type.Field("interactable", &Selectable::_interactable)
        .Field("transition", &Selectable::_transition)
        .Field("targetGraphic", &Selectable::_targetGraphic)
        .Field("normalColor", &Selectable::_normalColor)
        .Field("highlightedColor", &Selectable::_highlightedColor)
        .Field("pressedColor", &Selectable::_pressedColor)
        .Field("disabledColor", &Selectable::_disabledColor)
        .Field("colorMultiplier", &Selectable::_colorMultiplier);
}
ENGINE_DEFINE_TYPE(Selectable)

bool Selectable::IsInteractable() const {
    return _interactable && CanvasGroup::AllowsInteraction(Object());
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // The graphic being let go turns white again, or it would keep the tint of the last state. The
    // new one is first tinted by the next UpdateVisualState.
    if (Graphic* old = _targetGraphic.Get(); old != nullptr && old != graphic) {
        old->SetTint(Color::White());
    }
    _targetGraphic = graphic;
}

Selectable::State Selectable::CurrentState() const {
    // The order of the tests is the priority: disabled hides a press, and a press hides the
    // highlight. A press dragged off the control therefore stays Pressed until the pointer goes
    // up.
    if (!IsInteractable()) {
        return State::Disabled;
    }
    if (_isPointerDown) {
        return State::Pressed;
    }
    return _isPointerInside ? State::Highlighted : State::Normal;
}

void Selectable::UpdateVisualState() {
    Graphic* graphic = _targetGraphic.Get();
    if (graphic == nullptr || _transition != Transition::ColorTint) {
        return;
    }
    Color tint = _normalColor;
    switch (CurrentState()) {
    case State::Highlighted:
        tint = _highlightedColor;
        break;
    case State::Pressed:
        tint = _pressedColor;
        break;
    case State::Disabled:
        tint = _disabledColor;
        break;
    default:
        break;
    }
    // The multiplier scales alpha too, and each channel stops at 1: with 1.5, a channel of 0.78
    // gives 1.17 and becomes 1, while an alpha of 0.5 becomes 0.75.
    const float m = _colorMultiplier;
    graphic->SetTint(Color(std::min(1.0f, tint.r * m), std::min(1.0f, tint.g * m), std::min(1.0f, tint.b * m),
                           std::min(1.0f, tint.a * m)));
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) {
        _isPointerDown = true;
    }
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared without asking IsInteractable, so a control disabled during a press does not stay
    // pressed.
    _isPointerDown = false;
}
void Selectable::OnPointerEnter(PointerEventData&) {
    _isPointerInside = true;
}
void Selectable::OnPointerExit(PointerEventData&) {
    _isPointerInside = false;
}

void Selectable::OnCreated() {
    // A graphic that is already set is kept.
    if (_targetGraphic.IsNull()) {
        _targetGraphic = GetComponent<Graphic>();
    }
}

void Selectable::OnEnabled() {
    CanvasSystem::Get().AddSelectable(*this);
    UpdateVisualState();
}

void Selectable::OnDisabled() {
    CanvasSystem::Get().RemoveSelectable(*this);
    // A press or hover from before must not show when the control is enabled again.
    _isPointerDown = false;
    _isPointerInside = false;
    if (Graphic* graphic = _targetGraphic.Get()) {
        graphic->SetTint(Color::White());
    }
}

} // namespace engine::ui
