#include "EngineTypes.h"

#include "RectTransform.h"
#include "Transform.h"
#include "TypeInfo.h"
#include "audio/Audio.h"
#include "input/Input.h"
#include "render/RenderTypes.h"

namespace engine {

void RegisterEngineTypes() {
    TypeRegistry::Register<Transform>();
    TypeRegistry::Register<RectTransform>();
    RegisterRenderTypes();
    RegisterInputTypes();
    RegisterAudioTypes();
}

} // namespace engine
