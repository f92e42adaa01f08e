/*
 * Keeps a list of toggles it does not own and switches them against each other. Switching goes
 * through each toggle's own setter, which calls back into AnyTogglesOn and AllowSwitchOff here and
 * may run listeners, so the loops that switch work on a copy of the list.
 */
#include "ToggleGroup.h"

#include "Toggle.h"

#include "engine/Reflect.h"

#include <algorithm>

namespace engine::ui {

void ToggleGroup::Describe(TypeBuilder<ToggleGroup>& type) {
    type.Field("allowSwitchOff", &ToggleGroup::_allowSwitchOff)
        .Operation("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff);
}
ENGINE_DEFINE_TYPE(ToggleGroup)

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(_toggles.begin(), _toggles.end(), [](const Toggle* t) { return t->IsOn(); });
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* toggle : _toggles) {
        if (toggle->IsOn()) {
            return toggle;
        }
    }
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
    const bool allow = _allowSwitchOff;
    // Lifted during the loop, as Toggle::Set would otherwise turn the last one back on.
    _allowSwitchOff = true;
    const std::vector<Toggle*> toggles = _toggles;
    for (Toggle* toggle : toggles) {
        toggle->SetIsOn(false);
    }
    _allowSwitchOff = allow;
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    if (std::find(_toggles.begin(), _toggles.end(), &toggle) == _toggles.end()) {
        _toggles.push_back(&toggle);
    }
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    std::erase(_toggles, &toggle);
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    const std::vector<Toggle*> toggles = _toggles;
    for (Toggle* other : toggles) {
        if (other == &toggle || !other->IsOn()) {
            continue;
        }
        // `toggle` already reads as on, so AnyTogglesOn holds while it is listed and the others
        // can go off even without allowSwitchOff.
        if (notify) {
            other->SetIsOn(false);
        } else {
            other->SetIsOnWithoutNotify(false);
        }
    }
}

} // namespace engine::ui
