#pragma once
// Routes touches and the mouse to UI elements. Every frame, after input, each
// pointer is cast against the canvases, top-most first: screen-space canvases
// by descending sorting order, then world-space ones; within a canvas, later
// siblings and children before what they cover. The first graphic that is a
// raycast target (and not under a canvas group that lets rays through, nor
// outside a RectMask2D above it) is what the pointer is over; graphics that
// are not raycast targets let the ray pass. The event handlers of
// EventHandlers.h then receive presses, clicks, drags, enters and exits.
//
// Only the left mouse button presses. A drag begins once the pointer has
// moved DragThreshold() pixels from the press (at once for handlers that
// switch the threshold off); when it begins on another object than the one
// pressed, the press is let go without a click.

#include "engine/Vector.h"
#include "engine/ui/PointerEventData.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {

class Graphic;

namespace EventSystem {

// Whether the pointer is over a UI raycast target (as of this frame's
// routing). The mouse by default, or a touch by its fingerId (the mouse's
// own touch answers for the mouse).
bool IsPointerOverUI(int pointerId = PointerEventData::kMousePointerId);
// Whether any finger or the mouse is over the UI.
bool IsAnyPointerOverUI();
// Casts now, at any screen point.
bool IsScreenPointOverUI(Vector2 screenPoint);
Graphic* RaycastTopMost(Vector2 screenPoint);

float DragThreshold();
void SetDragThreshold(float pixels);

} // namespace EventSystem

} // namespace engine::ui
