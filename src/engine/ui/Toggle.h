#pragma once
// An on/off control: a tap flips isOn and runs onValueChanged with the new
// state. `graphic` (a check mark) shows only while it is on. In a toggle
// group, turning it on turns the group's others off.

#include "engine/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/ValueEvent.h"

namespace engine::ui {

class Toggle : public Selectable, public PointerClickHandler {
    ENGINE_TYPE(Toggle, Selectable)
public:
    bool IsOn() const { return _isOn; }
    // Runs onValueChanged when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* Group() const { return _group.Get(); }
    void SetGroup(ToggleGroup* group);
    Graphic* GetGraphic() const { return _graphic.Get(); }
    void SetGraphic(Graphic* graphic) { _graphic = graphic; }
    ValueEvent<bool>& OnValueChanged() { return _onValueChanged; }

    void UpdateVisualState() override;
    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool _isOn = true;
    Ref<Graphic> _graphic;
    Ref<ToggleGroup> _group;
    ValueEvent<bool> _onValueChanged;
};

} // namespace engine::ui
