#pragma once
// The base of the controls (Button, Toggle, Slider): whether it can be used,
// and its look in each state. With the ColorTint transition the target
// graphic (by default the graphic on the same object) is tinted by the
// state's colour: normal, highlighted (pointer over it), pressed (held down)
// and disabled (not interactable, itself or through a canvas group above).

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
    ENGINE_TYPE(Selectable, Component)
public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // Its own flag and the canvas groups above it.
    bool IsInteractable() const;

    Transition GetTransition() const { return _transition; }
    void SetTransition(Transition transition) { _transition = transition; }
    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    const Color& NormalColor() const { return _normalColor; }
    const Color& HighlightedColor() const { return _highlightedColor; }
    const Color& PressedColor() const { return _pressedColor; }
    const Color& DisabledColor() const { return _disabledColor; }
    void SetNormalColor(const Color& color) { _normalColor = color; }
    void SetHighlightedColor(const Color& color) { _highlightedColor = color; }
    void SetPressedColor(const Color& color) { _pressedColor = color; }
    void SetDisabledColor(const Color& color) { _disabledColor = color; }

    State CurrentState() const;
    bool IsPointerInside() const { return _isPointerInside; }
    bool IsPointerDown() const { return _isPointerDown; }

    // Brings the look up to date (the canvas system does, before drawing).
    virtual void UpdateVisualState();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    bool _interactable = true;
    Transition _transition = Transition::ColorTint;
    Ref<Graphic> _targetGraphic;
    Color _normalColor = Color::White();
    Color _highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color _pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color _disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float _colorMultiplier = 1.0f;

    bool _isPointerInside = false;
    bool _isPointerDown = false;
};

} // namespace engine::ui
