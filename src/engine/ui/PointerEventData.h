#pragma once
// What the event system tells UI handlers about a pointer (a finger, or the
// mouse) and the press it is making.

#include "engine/Handle.h"
#include "engine/Vector.h"

namespace engine {
class Camera;
}

namespace engine::ui {

struct PointerEventData {
    // The finger's id, or kMousePointerId for the mouse.
    static constexpr int kMousePointerId = -1;
    int pointerId = kMousePointerId;

    Vector2 position;      // screen pixels, y up
    Vector2 delta;         // since the last frame
    Vector2 pressPosition; // where the press began
    Vector2 scrollDelta;   // mouse wheel this frame
    // The camera of the canvas that was hit at the press (null for screen space).
    const Camera* pressEventCamera = nullptr;

    ObjectRef pointerEnter;    // the object the pointer is over
    ObjectRef pointerPress;    // the object that took the press
    ObjectRef rawPointerPress; // the object hit at the press
    ObjectRef pointerDrag;     // the object being dragged
    ObjectRef pointerClick;    // the object that will take the click
    ObjectRef pointerCurrentRaycast;

    bool eligibleForClick = false;
    bool dragging = false;
    // Set false by a potential-drag handler (sliders) to start dragging at once.
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0.0;

    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0.0f; }
};

} // namespace engine::ui
