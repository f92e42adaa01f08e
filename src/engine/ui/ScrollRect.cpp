/*
 * Moves the content in answer to drags, the wheel, leftover velocity and normalised positions set
 * from code. The view's and content's bounds are kept in the viewport's local space and refreshed
 * before they are used; from them CalculateOffset tells how far the content must go back to cover
 * the view. The drag handlers place the content relative to values recorded when the drag began.
 * OnAfterFrame then springs or glides it when no drag is on, measures the velocity while one is,
 * and reports changes by comparing with the state it last recorded.
 */
#include "ScrollRect.h"

#include "RectTransformUtility.h"

#include "engine/MathUtil.h"
#include "engine/Reflect.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::ui {

namespace {

// Lets the loops below treat x (axis 0) and y (axis 1) alike.
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// How far content dragged past its edge shows: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) {
        return 0.0f;
    }
    // Nears viewSize without reaching it: in a view of 100, content 100 past its edge shows about
    // 35 and content 1000 past it about 85.
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           Mathf::Sign(overStretching);
}

} // namespace

void ScrollRect::Describe(TypeBuilder<ScrollRect>& type) {
    DescribeEnum<MovementType>({{MovementType::Unrestricted, "Unrestricted"},
                                {MovementType::Elastic, "Elastic"},
                                {MovementType::Clamped, "Clamped"}});
    type.Field("content", &ScrollRect::_content)
        .Field("viewport", &ScrollRect::_viewport)
        .Field("horizontal", &ScrollRect::_horizontal)
        .Field("vertical", &ScrollRect::_vertical)
        .Field("movementType", &ScrollRect::_movementType)
        .Field("elasticity", &ScrollRect::_elasticity)
        .Field("inertia", &ScrollRect::_inertia)
        .Field("decelerationRate", &ScrollRect::_decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::_scrollSensitivity)
        .Field("onValueChanged", &ScrollRect::_onValueChanged)
        .Operation("StopMovement", &ScrollRect::StopMovement);
}
ENGINE_DEFINE_TYPE(ScrollRect)

RectTransform* ScrollRect::Viewport() const {
    RectTransform* viewport = _viewport.Get();
    return viewport != nullptr ? viewport : Object().GetRectTransform();
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = Viewport();
    if (view == nullptr) {
        return;
    }
    const Rect viewRect = view->GetRect();
    _viewBounds = {viewRect.Min(), viewRect.Max()};
    RectTransform* content = _content.Get();
    if (content == nullptr) {
        _contentBounds = {};
        return;
    }
    // The corners go through world space into the view's space, so the content's scale and
    // rotation count. Turned content gets the upright box around it.
    Vector3 corners[4];
    content->GetWorldCorners(corners);
    Vector2 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 max{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const Vector3& corner : corners) {
        const Vector2 p(view->InverseTransformPoint(corner));
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    // Content smaller than the view behaves as if it filled the view, placed by its pivot.
    Vector2 size = max - min;
    Vector2 centre = (min + max) * 0.5f;
    const Vector2 viewSize = _viewBounds.Size();
    const Vector2 pivot = content->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = At(viewSize, axis) - At(size, axis);
        if (excess > 0.0f) {
            // The added size goes to the side away from the pivot. For content 60 high in a view
            // of 100 with pivot y 1, the centre moves down by 20 and the height becomes 100, so
            // the top edge stays where it was.
            At(centre, axis) -= excess * (At(pivot, axis) - 0.5f);
            At(size, axis) = At(viewSize, axis);
        }
    }
    _contentBounds = {centre - size * 0.5f, centre + size * 0.5f};
}

// Takes a move not yet made and returns the correction that would bring the content's edge back to
// the view's. With the view at 0..100 and the content at -50..150, a move of 70 puts the content's
// left edge at 20 and returns -20. Axes that do not scroll give 0, as do gaps within 0.001, which
// absorbs rounding.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (_movementType == MovementType::Unrestricted) {
        return offset;
    }
    const Vector2 min = _contentBounds.min + delta;
    const Vector2 max = _contentBounds.max + delta;
    if (_horizontal) {
        const float minOffset = _viewBounds.min.x - min.x;
        const float maxOffset = _viewBounds.max.x - max.x;
        if (minOffset < -0.001f) {
            offset.x = minOffset;
        } else if (maxOffset > 0.001f) {
            offset.x = maxOffset;
        }
    }
    if (_vertical) {
        const float minOffset = _viewBounds.min.y - min.y;
        const float maxOffset = _viewBounds.max.y - max.y;
        if (maxOffset > 0.001f) {
            offset.y = maxOffset;
        } else if (minOffset < -0.001f) {
            offset.y = minOffset;
        }
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = _content.Get();
    if (content == nullptr) {
        return;
    }
    const Vector2 current = content->AnchoredPosition();
    if (!_horizontal) {
        position.x = current.x;
    }
    if (!_vertical) {
        position.y = current.y;
    }
    if (position != current) {
        content->SetAnchoredPosition(position);
        // The bounds still describe the old place, and callers go on to use them.
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // A press stops gliding content at once, whether or not a drag follows.
    _velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* view = Viewport();
    if (!IsActiveAndEnabled() || view == nullptr || _content.Get() == nullptr) {
        return;
    }
    UpdateBounds();
    // From where the press began, so the content stays under the finger
    // rather than losing the distance it took to start the drag.
    const auto local =
        ScreenPointToLocalPointInRectangle(*view, eventData.pressPosition, eventData.pressEventCamera);
    if (!local) {
        return;
    }
    _pointerStartLocal = *local;
    _contentStartPosition = _content->AnchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* view = Viewport();
    // When OnBeginDrag turned the drag away, the flag is still false and the moves that follow are
    // ignored.
    if (!_dragging || !IsActiveAndEnabled() || view == nullptr || _content.Get() == nullptr) {
        return;
    }
    const auto local =
        ScreenPointToLocalPointInRectangle(*view, eventData.position, eventData.pressEventCamera);
    if (!local) {
        return;
    }
    UpdateBounds();
    // Measured from the start of the drag rather than from the last event, so rounding and the
    // rubber effect do not add up.
    Vector2 position = _contentStartPosition + (*local - _pointerStartLocal);
    // The bounds belong to the present position, so the offset is asked for the step from there to
    // the wanted one.
    const Vector2 offset = CalculateOffset(position - _content->AnchoredPosition());
    position += offset;
    if (_movementType == MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis) {
            if (At(offset, axis) != 0.0f) {
                // The position now lies exactly at the edge; this gives back a shrunken part of
                // the overshoot. With a view of 100 and an offset of -100, the content ends about
                // 35 past its edge.
                At(position, axis) -= RubberDelta(At(offset, axis), At(_viewBounds.Size(), axis));
            }
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // The velocity is left as measured, and OnAfterFrame carries the glide on from it.
    _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    RectTransform* content = _content.Get();
    if (!IsActiveAndEnabled() || content == nullptr) {
        return;
    }
    UpdateBounds();
    // Turning the wheel away from you shows what lies above (or to the left).
    const Vector2 wheel = eventData.scrollDelta;
    Vector2 move{-wheel.x, -wheel.y};
    if (_vertical && !_horizontal) {
        // A view with one axis follows the stronger of the wheel's two directions, so a sideways
        // wheel also moves a vertical list. On a tie its own direction wins.
        move = {0.0f, std::abs(wheel.x) > std::abs(wheel.y) ? wheel.x : -wheel.y};
    } else if (_horizontal && !_vertical) {
        move = {std::abs(wheel.y) > std::abs(wheel.x) ? wheel.y : -wheel.x, 0.0f};
    }
    Vector2 position = content->AnchoredPosition() + move * _scrollSensitivity;
    // Elastic content may overshoot here, as OnAfterFrame pulls it back.
    if (_movementType == MovementType::Clamped) {
        position += CalculateOffset(position - content->AnchoredPosition());
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnAfterFrame() {
    RectTransform* content = _content.Get();
    if (content == nullptr) {
        return;
    }
    UpdateBounds();
    const float dt = Time::UnscaledDeltaTime();
    // With no move planned, the offset tells how far the content lies past an edge right now.
    const Vector2 offset = CalculateOffset({});
    if (!_dragging && dt > 0.0f && (offset != Vector2::Zero() || _velocity != Vector2::Zero())) {
        Vector2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (_movementType == MovementType::Elastic && At(offset, axis) != 0.0f) {
                float speed = At(_velocity, axis);
                const float current = At(position, axis);
                // The spring aims at the edge, current plus offset. It takes the velocity on entry
                // and hands back the new one, so a glide runs into the spring without a jump.
                At(position, axis) =
                    Mathf::SmoothDamp(current, current + At(offset, axis), speed, _elasticity, dt);
                if (std::abs(speed) < 1.0f) {
                    speed = 0.0f;
                }
                At(_velocity, axis) = speed;
            } else if (_inertia) {
                // The power makes the slowing independent of the frame rate: at 0.135 per second,
                // two steps of half a second multiply by about 0.367 each, together 0.135 again.
                At(_velocity, axis) *= std::pow(_decelerationRate, dt);
                // Below one unit per second the glide ends; multiplying alone would let it creep
                // on for long.
                if (std::abs(At(_velocity, axis)) < 1.0f) {
                    At(_velocity, axis) = 0.0f;
                }
                At(position, axis) += At(_velocity, axis) * dt;
            } else {
                // Without inertia a velocity set from code is dropped here, unless the spring is
                // at work on this axis.
                At(_velocity, axis) = 0.0f;
            }
        }
        if (_movementType == MovementType::Clamped) {
            position += CalculateOffset(position - content->AnchoredPosition());
        }
        SetContentAnchoredPosition(position);
    }
    if (_dragging && _inertia && dt > 0.0f && _havePrevious) {
        // Relies on the position recorded at the end of the last frame, so it must run before that
        // is renewed below. The blend evens out jerky drags: a frame of 0.02 s takes one fifth of
        // the new velocity, one of 0.1 s or longer takes all of it.
        const Vector2 newVelocity = (content->AnchoredPosition() - _previousPosition) / dt;
        _velocity = Vector2::LerpUnclamped(_velocity, newVelocity, std::min(1.0f, dt * 10.0f));
    }
    if (!_havePrevious || _viewBounds != _previousViewBounds || _contentBounds != _previousContentBounds ||
        content->AnchoredPosition() != _previousPosition) {
        // The first pass has nothing to compare with, so it records the state without raising the
        // event.
        if (_havePrevious) {
            _onValueChanged.Invoke(NormalizedPosition());
        }
        // Recorded after the handlers have run, so a move they make through SetNormalizedPosition
        // is taken in here rather than seen as a new change next frame.
        _previousViewBounds = _viewBounds;
        _previousContentBounds = _contentBounds;
        _previousPosition = content->AnchoredPosition();
        _havePrevious = true;
    }
}

void ScrollRect::OnDisabled() {
    // Drag events that still arrive are ignored until another OnBeginDrag is accepted.
    _dragging = false;
    _velocity = {};
}

float ScrollRect::NormalizedAlong(int axis) {
    UpdateBounds();
    const float contentSize = At(_contentBounds.Size(), axis);
    const float viewSize = At(_viewBounds.Size(), axis);
    const float viewMin = At(_viewBounds.min, axis);
    const float contentMin = At(_contentBounds.min, axis);
    // With nothing hidden the division below would be by zero or nearly so; the answer is then one
    // of the two ends.
    if (contentSize <= viewSize || Mathf::Approximately(contentSize, viewSize)) {
        return viewMin > contentMin ? 1.0f : 0.0f;
    }
    // With the view at 0..100 and the content at -50..150, this is 50 / 100 = 0.5.
    return (viewMin - contentMin) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedAlong(float value, int axis) {
    RectTransform* content = _content.Get();
    if (content == nullptr) {
        return;
    }
    UpdateBounds();
    const float hidden = At(_contentBounds.Size(), axis) - At(_viewBounds.Size(), axis);
    // The inverse of NormalizedAlong. With 100 hidden, the view starting at 0 and a value of 0.25,
    // the content's lower edge should lie at -25; if it is at -50 now, the position grows by 25.
    // The value is not clamped, so 1.5 goes past the end.
    const float wantedMin = At(_viewBounds.min, axis) - value * hidden;
    Vector2 position = content->AnchoredPosition();
    const float wanted = At(position, axis) + wantedMin - At(_contentBounds.min, axis);
    if (std::abs(At(position, axis) - wanted) > 0.01f) {
        At(position, axis) = wanted;
        // Set directly rather than through SetContentAnchoredPosition, so this also moves an axis
        // that is closed to dragging.
        content->SetAnchoredPosition(position);
        // Otherwise a running glide would carry the content away from the place just set.
        At(_velocity, axis) = 0.0f;
        UpdateBounds();
    }
}

Vector2 ScrollRect::NormalizedPosition() {
    return {NormalizedAlong(0), NormalizedAlong(1)};
}
void ScrollRect::SetNormalizedPosition(Vector2 position) {
    SetNormalizedAlong(position.x, 0);
    SetNormalizedAlong(position.y, 1);
}
float ScrollRect::HorizontalNormalizedPosition() {
    return NormalizedAlong(0);
}
void ScrollRect::SetHorizontalNormalizedPosition(float position) {
    SetNormalizedAlong(position, 0);
}
float ScrollRect::VerticalNormalizedPosition() {
    return NormalizedAlong(1);
}
void ScrollRect::SetVerticalNormalizedPosition(float position) {
    SetNormalizedAlong(position, 1);
}

} // namespace engine::ui
