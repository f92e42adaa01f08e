/*
 * Registers the row layout as a reflected type; it adds no fields.
 */
#include "HorizontalLayoutGroup.h"

#include "engine/Reflect.h"

namespace engine::ui {

void HorizontalLayoutGroup::Describe(TypeBuilder<HorizontalLayoutGroup>&) {}
ENGINE_DEFINE_TYPE(HorizontalLayoutGroup)

} // namespace engine::ui
