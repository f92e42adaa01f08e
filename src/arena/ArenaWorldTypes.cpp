/*
 * Registers the arena's component types with the engine's type registry, so that scene and
 * template data can refer to them. It is one flat list run as a whole, and a new arena component
 * needs its line here before data can use it.
 */
#include "ArenaWorldTypes.h"

#include "CircularSaw.h"
#include "CornerSpikeBehaviour.h"
#include "CurrencyBehaviour.h"
#include "EnemyBot.h"
#include "RobotDriverHeadBehaviour.h"
#include "SawBladeWeapon.h"
#include "SawBlades.h"
#include "SpawnpointManager.h"
#include "StartingGateController.h"
#include "StartingLight.h"
#include "TutorialMarker.h"
#include "WallBladeDetection.h"
#include "Weapon.h"

#include "engine/Reflect.h"

namespace game {

void RegisterArenaWorldTypes() {
    engine::TypeRegistry::Register<Weapon>();
    engine::TypeRegistry::Register<SawBladeWeapon>();
    engine::TypeRegistry::Register<CircularSaw>();
    engine::TypeRegistry::Register<EnemyBot>();
    engine::TypeRegistry::Register<SpawnpointManager>();
    engine::TypeRegistry::Register<StartingLight>();
    engine::TypeRegistry::Register<StartingGateController>();
    engine::TypeRegistry::Register<CornerSpikeBehaviour>();
    engine::TypeRegistry::Register<WallBladeDetection>();
    // Ties each spin mode to its name in the data, ahead of registering SawBlades, which owns the
    // enum. A mode added later needs its own pair here.
    engine::DescribeEnum<SawBlades::SpinMode>({{SawBlades::SpinMode::WhilePlaying, "WhilePlaying"},
                                               {SawBlades::SpinMode::WhileNotPlaying, "WhileNotPlaying"}});
    engine::TypeRegistry::Register<SawBlades>();
    engine::TypeRegistry::Register<RobotDriverHeadBehaviour>();
    engine::TypeRegistry::Register<CurrencyBehaviour>();
    engine::TypeRegistry::Register<TutorialMarker>();
}

} // namespace game
