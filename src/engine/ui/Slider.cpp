/*
 * Keeps a value within a range and maps it both ways: to the anchors of the fill and handle, and
 * from the pointer's place back to a value. The value setters and the range setters end in Set,
 * which clamps, stores, lays out and then notifies. Pointer input takes the same path, from
 * UpdateDrag through SetNormalizedValue. The tint and the press state come from Selectable, whose
 * methods the overrides call first.
 */
#include "Slider.h"

#include "Image.h"
#include "RectTransformUtility.h"

#include "engine/MathUtil.h"
#include "engine/Reflect.h"

#include <cmath>

namespace engine::ui {

void Slider::Describe(TypeBuilder<Slider>& type) {
    DescribeEnum<Direction>({{Direction::LeftToRight, "LeftToRight"},
                             {Direction::RightToLeft, "RightToLeft"},
                             {Direction::BottomToTop, "BottomToTop"},
                             {Direction::TopToBottom, "TopToBottom"}});
    type.Field("fillRect", &Slider::_fillRect)
        .Field("handleRect", &Slider::_handleRect)
        .Field("direction", &Slider::_direction)
        .Field("minValue", &Slider::_minValue)
        .Field("maxValue", &Slider::_maxValue)
        .Field("wholeNumbers", &Slider::_wholeNumbers)
        .Field("value", &Slider::_value)
        .Field("onValueChanged", &Slider::_onValueChanged)
        .Operation("SetValue", &Slider::SetValue)
        .Operation("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
}
ENGINE_DEFINE_TYPE(Slider)

float Slider::Clamped(float value) const {
    // The ends may be given in either order, so they are sorted before clamping.
    const float low = std::min(_minValue, _maxValue);
    const float high = std::max(_minValue, _maxValue);
    value = Mathf::Clamp(value, low, high);
    return _wholeNumbers ? std::round(value) : value;
}

void Slider::SetValue(float value) {
    Set(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

// The visuals are updated even when the value stays the same, because a new range moves the handle
// too. The value is stored before the event runs, so a listener that calls Value() reads the new
// one.
void Slider::Set(float value, bool notify) {
    const float clamped = Clamped(value);
    const bool changed = clamped != _value;
    _value = clamped;
    UpdateVisuals();
    if (changed && notify) {
        _onValueChanged.Invoke(_value);
    }
}

float Slider::NormalizedValue() const {
    // With equal ends the division would be by zero, so the slider counts as being at its start.
    if (Mathf::Approximately(_minValue, _maxValue)) {
        return 0.0f;
    }
    // From 10 to 20, a value of 15 gives 0.5.
    return Mathf::InverseLerp(_minValue, _maxValue, _value);
}

void Slider::SetNormalizedValue(float value) {
    SetValue(Mathf::Lerp(_minValue, _maxValue, value));
}

void Slider::SetMinValue(float value) {
    _minValue = value;
    Set(_value, true);
}

void Slider::SetMaxValue(float value) {
    _maxValue = value;
    // Setting the current value again pulls it into the new range: a value of 8 with the maximum
    // lowered to 5 becomes 5, and listeners are told.
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool whole) {
    _wholeNumbers = whole;
    Set(_value, true);
}

void Slider::OnEnabled() {
    Selectable::OnEnabled();
    // Clamps a value that was stored without going through Set, and lays out the rectangles,
    // without running the event.
    Set(_value, false);
}

void Slider::UpdateVisualState() {
    Selectable::UpdateVisualState();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float n = NormalizedValue();
    const int axis = Horizontal() ? 0 : 1;
    auto setAnchors = [](RectTransform& rect, Vector2 min, Vector2 max) {
        // This runs with each visual update, so anchors that already match are not written again.
        if (rect.AnchorMin() != min || rect.AnchorMax() != max) {
            rect.SetAnchors(min, max);
        }
    };
    if (RectTransform* fill = _fillRect.Get()) {
        Vector2 min{0, 0};
        Vector2 max{1, 1};
        Image* image = fill->Object().GetComponent<Image>();
        // A Filled image keeps its full anchors and takes the value as its amount. Otherwise one
        // edge moves: at n = 0.25, left to right spans 0 to 0.25, and right to left spans 0.75 to
        // 1.
        if (image != nullptr && image->GetImageType() == Image::ImageType::Filled) {
            image->SetFillAmount(n);
        } else if (Reversed()) {
            (axis == 0 ? min.x : min.y) = 1.0f - n;
        } else {
            (axis == 0 ? max.x : max.y) = n;
        }
        setAnchors(*fill, min, max);
    }
    if (RectTransform* handle = _handleRect.Get()) {
        Vector2 min{0, 0};
        Vector2 max{1, 1};
        // Both anchors get the same place along the axis, so the handle does not stretch that way;
        // across it they stay at 0 and 1.
        const float at = Reversed() ? 1.0f - n : n;
        (axis == 0 ? min.x : min.y) = at;
        (axis == 0 ? max.x : max.y) = at;
        setAnchors(*handle, min, max);
    }
}

RectTransform* Slider::ClickRect() const {
    // The area the handle (or else the fill) moves in stands for the whole track.
    for (RectTransform* rect : {_handleRect.Get(), _fillRect.Get()}) {
        if (rect != nullptr && rect->Parent() != nullptr) {
            if (RectTransform* parent = rect->Parent()->Object().GetRectTransform()) {
                return parent;
            }
        }
    }
    // With no area to measure against, UpdateDrag leaves the value alone.
    return nullptr;
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* area = ClickRect();
    if (area == nullptr) {
        return;
    }
    const auto local =
        ScreenPointToLocalPointInRectangle(*area, eventData.position, eventData.pressEventCamera);
    if (!local) {
        return;
    }
    const Rect rect = area->GetRect();
    const int axis = Horizontal() ? 0 : 1;
    // Distance from the area's left or bottom edge, less where the handle was grabbed. With rect.x
    // = -100, a width of 200, local x = 20 and an offset of 5, it is 115, so n = 0.575.
    const float along = axis == 0 ? local->x - rect.x - _grabOffset.x : local->y - rect.y - _grabOffset.y;
    const float length = axis == 0 ? rect.width : rect.height;
    // An area with no length would divide by zero.
    if (length <= 0.0f) {
        return;
    }
    const float n = Mathf::Clamp01(along / length);
    SetNormalizedValue(Reversed() ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    // Forgets an earlier grab, so a press on the track puts the handle right at the pointer.
    _grabOffset = {};
    RectTransform* handle = _handleRect.Get();
    if (handle != nullptr &&
        RectangleContainsScreenPoint(*handle, eventData.position, eventData.pressEventCamera)) {
        if (const auto local =
                ScreenPointToLocalPointInRectangle(*handle, eventData.position, eventData.pressEventCamera)) {
            _grabOffset = *local;
        }
        // A press on the handle changes no value; later drags subtract the offset, so the handle
        // does not jump to the pointer.
        return;
    }
    UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    // Checked for each drag event, since the slider can be disabled while it is held.
    if (IsActiveAndEnabled() && IsInteractable()) {
        UpdateDrag(eventData);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    // Opts out of the drag threshold, so that small movements count too.
    eventData.useDragThreshold = false;
}

} // namespace engine::ui
