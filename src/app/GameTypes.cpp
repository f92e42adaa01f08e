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

#include "engine/umbrella/EngineModules.h"

namespace app {

void RegisterAllTypes() {
    engine::RegisterEngineModules();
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
