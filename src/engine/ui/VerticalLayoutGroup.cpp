/*
 * Registers the column layout type, which describes no fields itself.
 */
#include "VerticalLayoutGroup.h"

#include "engine/Reflect.h"

namespace engine::ui {

void VerticalLayoutGroup::Describe(TypeBuilder<VerticalLayoutGroup>&) {}
ENGINE_DEFINE_TYPE(VerticalLayoutGroup)

} // namespace engine::ui
