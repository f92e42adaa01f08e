#pragma once
// A value between minValue and maxValue (whole numbers only, if asked), set
// by pressing anywhere along it or dragging; onValueChanged runs with each
// new value. The fill rectangle stretches from the start to the value (an
// Image of type Filled on it takes the value as its fill amount instead) and
// the handle sits at the value; both are laid out inside their parents
// (the fill area and the handle area). Pressing on the handle keeps the
// handle where it was grabbed.

#include "engine/Handle.h"
#include "engine/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ValueEvent.h"

namespace engine::ui {

class Slider : public Selectable, public DragHandler, public InitializePotentialDragHandler {
    ENGINE_TYPE(Slider, Selectable)
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float Value() const { return _value; }
    // Clamped (and rounded for whole numbers); runs onValueChanged on a change.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float value);
    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    void SetMinValue(float value);
    void SetMaxValue(float value);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool whole);
    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction direction) { _direction = direction; }
    RectTransform* FillRect() const { return _fillRect.Get(); }
    void SetFillRect(RectTransform* rect) { _fillRect = rect; }
    RectTransform* HandleRect() const { return _handleRect.Get(); }
    void SetHandleRect(RectTransform* rect) { _handleRect = rect; }
    ValueEvent<float>& OnValueChanged() { return _onValueChanged; }

    void UpdateVisualState() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

protected:
    void OnEnabled() override;

private:
    void Set(float value, bool notify);
    float Clamped(float value) const;
    bool Horizontal() const {
        return _direction == Direction::LeftToRight || _direction == Direction::RightToLeft;
    }
    bool Reversed() const {
        return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
    }
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    RectTransform* ClickRect() const;

    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;
    Direction _direction = Direction::LeftToRight;
    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    bool _wholeNumbers = false;
    float _value = 0.0f;
    ValueEvent<float> _onValueChanged;

    Vector2 _grabOffset;
};

} // namespace engine::ui
