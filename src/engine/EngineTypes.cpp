#include "EngineTypes.h"

#include "RectTransform.h"
#include "Transform.h"
#include "TypeInfo.h"

namespace engine {

void RegisterEngineTypes() {
    TypeRegistry::Register<Transform>();
    TypeRegistry::Register<RectTransform>();
}

} // namespace engine
