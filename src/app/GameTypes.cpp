#include "GameTypes.h"

#include "ads/AdsTypes.h"
#include "arena/ArenaWorldTypes.h"
#include "arena/PlayerTypes.h"
#include "camera/CameraTypes.h"
#include "diagnostics/DebugController.h"
#include "diagnostics/DiagnosticsTypes.h"
#include "flow/FlowTypes.h"
#include "input/InputTypes.h"
#include "services/ServicesTypes.h"
#include "spawning/SpawningTypes.h"
#include "ui/UITypes.h"

#include "engine/Core.h"
#include "engine/animation/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/particles/Particles.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"

namespace app {

void RegisterAllTypes() {
    // Animation registers properties of render components: it comes after render.
    engine::RegisterCoreTypes();
    engine::RegisterRenderTypes();
    engine::RegisterInputTypes();
    engine::RegisterUiTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterAudioTypes();
    engine::RegisterTweenTypes();
    engine::RegisterAnimationTypes();
    engine::RegisterParticleTypes();
    game::RegisterDiagnosticsTypes();
    game::DebugController::RegisterTypes();
    game::RegisterFlowTypes();
    game::RegisterServicesTypes();
    game::RegisterSpawningTypes();
    game::RegisterArenaWorldTypes();
    game::RegisterInputTypes();
    game::RegisterCameraTypes();
    game::RegisterPlayerTypes();
    game::RegisterUITypes();
    game::RegisterAdsTypes();
}

} // namespace app
