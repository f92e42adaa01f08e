/*
 * Registers Transform and RectTransform with the type registry, in that order.
 */
#include "Core.h"

#include "RectTransform.h"
#include "Transform.h"
#include "TypeInfo.h"

namespace engine {

void RegisterCoreTypes() {
    TypeRegistry::Register<Transform>();
    TypeRegistry::Register<RectTransform>();
}

} // namespace engine
