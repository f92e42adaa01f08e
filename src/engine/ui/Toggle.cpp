/*
 * Holds an on/off state and keeps a group, a graphic and an event in step with it. Taps and both
 * public setters end in Set, which stores the state, lets the group overrule it, then updates the
 * graphic before listeners run. Enabling and disabling join and leave the group's list.
 */
#include "Toggle.h"

#include "Graphic.h"
#include "ToggleGroup.h"

#include "engine/Reflect.h"

namespace engine::ui {

void Toggle::Describe(TypeBuilder<Toggle>& type) {
    type.Field("isOn", &Toggle::_isOn)
        .Field("graphic", &Toggle::_graphic)
        .Field("group", &Toggle::_group)
        .Field("onValueChanged", &Toggle::_onValueChanged)
        .Operation("SetIsOn", &Toggle::SetIsOn)
        .Operation("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}
ENGINE_DEFINE_TYPE(Toggle)

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    // Compared at the end, so a tap the group refuses (true, false, back to true) raises no event.
    const bool before = _isOn;
    // Stored before the group is asked, because AnyTogglesOn reads this toggle too and has to see
    // the requested state.
    _isOn = on;
    ToggleGroup* group = _group.Get();
    if (group != nullptr && group->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        // The last one on in a group that may not be empty stays on.
        if (_isOn || (!group->AnyTogglesOn() && !group->AllowSwitchOff())) {
            _isOn = true;
            group->NotifyToggleOn(*this, notify);
        }
    }
    ShowGraphic();
    if (notify && _isOn != before) {
        _onValueChanged.Invoke(_isOn);
    }
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.Get(); old != nullptr && IsActiveAndEnabled()) {
        old->UnregisterToggle(*this);
    }
    // Replaced only after leaving the old group; a disabled toggle just stores the new one and
    // joins it in OnEnabled.
    _group = group;
    if (group != nullptr && IsActiveAndEnabled()) {
        group->RegisterToggle(*this);
        if (_isOn) {
            group->NotifyToggleOn(*this, true);
        }
    }
}

void Toggle::ShowGraphic() {
    if (Graphic* graphic = _graphic.Get()) {
        graphic->SetAlphaMultiplier(_isOn ? 1.0f : 0.0f);
    }
}

void Toggle::UpdateVisualState() {
    Selectable::UpdateVisualState();
    ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) {
        SetIsOn(!_isOn);
    }
}

void Toggle::OnEnabled() {
    Selectable::OnEnabled();
    if (ToggleGroup* group = _group.Get()) {
        group->RegisterToggle(*this);
        if (_isOn && group->IsActiveAndEnabled()) {
            group->NotifyToggleOn(*this, true);
        }
    }
    ShowGraphic();
}

void Toggle::OnDisabled() {
    if (ToggleGroup* group = _group.Get()) {
        group->UnregisterToggle(*this);
    }
    Selectable::OnDisabled();
}

} // namespace engine::ui
