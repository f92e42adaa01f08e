/*
 * Registers the layout overrides under their field names, so reflection can reach them.
 */
#include "LayoutElement.h"

#include "engine/Reflect.h"

namespace engine::ui {

void LayoutElement::Describe(TypeBuilder<LayoutElement>& type) {
    // The six size fields start at -1, which says nothing to layout, so an element left at its
    // defaults overrides no sizes.
    type.Field("ignoreLayout", &LayoutElement::_ignoreLayout)
        .Field("minWidth", &LayoutElement::_minWidth)
        .Field("minHeight", &LayoutElement::_minHeight)
        .Field("preferredWidth", &LayoutElement::_preferredWidth)
        .Field("preferredHeight", &LayoutElement::_preferredHeight)
        .Field("flexibleWidth", &LayoutElement::_flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::_flexibleHeight)
        .Field("layoutPriority", &LayoutElement::_layoutPriority);
}
ENGINE_DEFINE_TYPE(LayoutElement)

} // namespace engine::ui
