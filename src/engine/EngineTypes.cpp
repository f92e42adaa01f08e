/*
 * Hands the engine's types to the type registry: the two transform types directly, the rest
 * through one function per module, so a new module's types join by adding its call to this list.
 */
#include "EngineTypes.h"

#include "RectTransform.h"
#include "Transform.h"
#include "TypeInfo.h"
#include "animation/Animation.h"
#include "audio/Audio.h"
#include "input/Input.h"
#include "particles/Particles.h"
#include "physics/PhysicsTypes.h"
#include "render/RenderTypes.h"
#include "tween/TweenTypes.h"
#include "ui/UI.h"

namespace engine {

void RegisterEngineTypes() {
    TypeRegistry::Register<Transform>();
    TypeRegistry::Register<RectTransform>();
    RegisterRenderTypes();
    RegisterInputTypes();
    RegisterUiTypes();
    RegisterPhysicsTypes();
    RegisterAudioTypes();
    RegisterTweenTypes();
    RegisterAnimationTypes();
    RegisterParticleTypes();
}

} // namespace engine
