#pragma once
// Makes the toggles that name it act as one choice: turning one on turns the
// others off. Without allowSwitchOff the one that is on stays on when tapped.

#include "engine/Component.h"

#include <vector>

namespace engine::ui {

class Toggle;

class ToggleGroup : public Component {
    ENGINE_TYPE(ToggleGroup, Component)
public:
    bool AllowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool allow) { _allowSwitchOff = allow; }

    bool AnyTogglesOn() const;
    // The first toggle of the group that is on, or null.
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff();

    // Toggles join and leave as they are enabled and disabled.
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    // `toggle` went on: the others go off.
    void NotifyToggleOn(Toggle& toggle, bool notify);

private:
    bool _allowSwitchOff = false;
    std::vector<Toggle*> _toggles;
};

} // namespace engine::ui
