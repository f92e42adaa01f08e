#pragma once
// A control that acts when tapped or clicked: the pointer goes down on it and
// comes up still over it (a drag that carries the pointer off, or begins a
// drag of something else, does not click). onClick runs then; onPointerDown
// runs as the pointer goes down. Neither runs while it is not interactable.

#include "engine/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Selectable, public PointerClickHandler {
    ENGINE_TYPE(Button, Selectable)
public:
    Event& OnClick() { return _onClick; }
    Event& OnPointerDownEvent() { return _onPointerDown; }

    // Acts as if clicked (keyboard shortcuts, scripted input).
    void Press();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;

private:
    Event _onClick;
    Event _onPointerDown;
};

} // namespace engine::ui
