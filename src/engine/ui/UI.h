#pragma once
// The UI canvas module (namespace engine::ui): canvases of UI elements laid
// out by rect transforms, drawn over the world (or in it), and driven by
// touches and the mouse.
//
//   Canvas, CanvasScaler   the root of a UI tree and how it scales with the screen
//   CanvasGroup            alpha, interactable and raycast blocking for a branch
//   RectMask2D             clips a branch to a rectangle (scroll view viewports)
//   Image, Text            what is drawn: sprites, fills, nine-slices; rich text
//   Button, Toggle,        the controls, with tints per state and designer-wired
//   ToggleGroup, Slider    events
//   ScrollRect             a dragged, gliding, elastic scroll view
//   HorizontalLayoutGroup, VerticalLayoutGroup, ContentSizeFitter, LayoutElement
//                          automatic layout
//   EventSystem            pointer routing and "is the pointer over the UI"
//   EventHandlers          the interfaces a component implements to take pointer events
//   RectTransformUtility   screen points to rectangles and back
//   RichText               the text tags
//
// Frame timing: layout and pointer routing run early in the frame (after
// input), so handlers act before per-frame hooks; layout runs again before
// drawing so the frame shows what the hooks changed.

#include "engine/ui/Alignment.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/ValueEvent.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

// Makes the UI types known to the data loader, registers the font loader and
// starts the UI systems (idempotent).
void RegisterUiTypes();

} // namespace engine
