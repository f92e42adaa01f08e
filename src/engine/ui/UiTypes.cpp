/*
 * Registers the UI component types and the font loader, then hooks the canvas system into the
 * frame.
 */
#include "engine/ui/UI.h"

#include "engine/ui/internal/CanvasSystem.h"

#include "engine/TypeInfo.h"

namespace engine {

void RegisterUiTypes() {
    using namespace ui;
    TypeRegistry::Register<Font>();
    TypeRegistry::Register<Canvas>();
    TypeRegistry::Register<CanvasScaler>();
    TypeRegistry::Register<CanvasGroup>();
    TypeRegistry::Register<RectMask2D>();
    // Graphic, Selectable and LayoutGroup are listed ahead of the types built on them, such as
    // Toggle and VerticalLayoutGroup.
    TypeRegistry::Register<Graphic>();
    TypeRegistry::Register<Image>();
    TypeRegistry::Register<Text>();
    TypeRegistry::Register<Selectable>();
    TypeRegistry::Register<Button>();
    TypeRegistry::Register<Toggle>();
    TypeRegistry::Register<ToggleGroup>();
    TypeRegistry::Register<Slider>();
    TypeRegistry::Register<ScrollRect>();
    TypeRegistry::Register<LayoutElement>();
    TypeRegistry::Register<LayoutGroup>();
    TypeRegistry::Register<HorizontalLayoutGroup>();
    TypeRegistry::Register<VerticalLayoutGroup>();
    TypeRegistry::Register<ContentSizeFitter>();
    RegisterFontLoader();
    // Comes last, so the types and the font loader are registered before the canvas phases join
    // the frame.
    CanvasSystem::Get().Install();
}

} // namespace engine
