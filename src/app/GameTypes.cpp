/*
 * Makes the engine's and the game's types known to the data loader in one pass, then joins the
 * game's folders to each other. The connections come after every registration, so a connect call
 * finds all the types already registered.
 */
#include "GameTypes.h"

#include "ads/AdsTypes.h"
#include "animation/AnimationTypes.h"
#include "arena/ArenaConnections.h"
#include "arena/ArenaWorldTypes.h"
#include "arena/PlayerTypes.h"
#include "behaviour/BehaviourTypes.h"
#include "camera/CameraTypes.h"
#include "diagnostics/DebugController.h"
#include "diagnostics/DiagnosticsTypes.h"
#include "flow/FlowConnections.h"
#include "flow/FlowTypes.h"
#include "input/InputTypes.h"
#include "save/SaveTypes.h"
#include "services/ServicesTypes.h"
#include "spawning/SpawningConnections.h"
#include "spawning/SpawningTypes.h"
#include "ui/UIConnections.h"
#include "ui/UITypes.h"

#include "engine/umbrella/EngineModules.h"

namespace app {

// The list is written out by hand: a new folder's types reach the loader only once its register
// call stands here, and its connect call, if it has one, belongs in the group at the end.
void RegisterAllTypes() {
    engine::RegisterEngineModules();
    game::RegisterDiagnosticsTypes();
    game::DebugController::RegisterTypes();
    game::RegisterSaveTypes();
    game::RegisterServicesTypes();
    game::RegisterFlowTypes();
    game::RegisterBehaviourTypes();
    game::RegisterSpawningTypes();
    game::RegisterArenaWorldTypes();
    game::RegisterInputTypes();
    game::RegisterCameraTypes();
    game::RegisterPlayerTypes();
    game::RegisterAnimationTypes();
    game::RegisterUITypes();
    game::RegisterAdsTypes();

    // Each folder answers the calls that lower folders make into it.
    game::ConnectFlow();
    game::ConnectSpawning();
    game::ConnectArena();
    game::ConnectUI();
}

} // namespace app
