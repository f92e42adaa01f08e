/*
 * Defines the RectMask2D type, which describes no fields of its own.
 */
#include "RectMask2D.h"

#include "engine/Reflect.h"

namespace engine::ui {

void RectMask2D::Describe(TypeBuilder<RectMask2D>&) {}
ENGINE_DEFINE_TYPE(RectMask2D)

} // namespace engine::ui
