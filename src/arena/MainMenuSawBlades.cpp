/*
 * Calls Spin on each frame outside a running game, passing it the blade's transform, the kept
 * angle, the rate and the frame's unscaled time.
 */
#include "MainMenuSawBlades.h"

#include "Spin.h"

#include "flow/WorldController.h"

#include "engine/Reflect.h"
#include "engine/Time.h"

namespace game {

void MainMenuSawBlades::Describe(engine::TypeBuilder<MainMenuSawBlades>& type) {
    type.Field("_zRotationPerSecond", &MainMenuSawBlades::_zRotationPerSecond);
}
ENGINE_DEFINE_TYPE(MainMenuSawBlades)

void MainMenuSawBlades::OnCreated() {
    _sawBladeTransform = &GetTransform();
}

void MainMenuSawBlades::OnFrame() {
    const WorldController* world = WorldController::Instance();
    // Without a WorldController the blade turns too: only a running game stops it here.
    if (world != nullptr && world->GamePlaying()) {
        return;
    }
    // The backdrop keeps turning under the pause screen, which stops game time.
    Spin(_sawBladeTransform, _zRotation, _zRotationPerSecond, engine::Time::UnscaledDeltaTime());
}

} // namespace game
