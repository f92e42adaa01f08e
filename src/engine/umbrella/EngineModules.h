#pragma once
// The face of the whole engine (the bb_engine target): every module, and the
// one call that makes all their types known. It sits above every module, so
// including the modules here closes no loop.

#include "engine/Core.h"
#include "engine/ads/Ads.h"
#include "engine/animation/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/crypto/Crypto.h"
#include "engine/input/Input.h"
#include "engine/net/Net.h"
#include "engine/particles/Particles.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"
#include "engine/webview/WebView.h"

namespace engine {

// Each module's registration, in an order that works: animation registers
// properties of render components, so it comes after render.
inline void RegisterEngineModules() {
    RegisterCoreTypes();
    RegisterRenderTypes();
    RegisterInputTypes();
    RegisterUiTypes();
    RegisterWebViewTypes();
    RegisterPhysicsTypes();
    RegisterAudioTypes();
    RegisterTweenTypes();
    RegisterAnimationTypes();
    RegisterParticleTypes();
}

} // namespace engine
