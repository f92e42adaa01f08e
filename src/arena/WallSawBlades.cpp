/*
 * Turns a saw blade through Spin while a game is being played. At other times the angle is kept,
 * so the turning resumes where it stopped.
 */
#include "WallSawBlades.h"

#include "Spin.h"

#include "flow/WorldController.h"

#include "engine/Reflect.h"
#include "engine/Time.h"

namespace game {

void WallSawBlades::Describe(engine::TypeBuilder<WallSawBlades>& type) {
    type.Field("_zRotationPerSecond", &WallSawBlades::_zRotationPerSecond);
}
ENGINE_DEFINE_TYPE(WallSawBlades)

void WallSawBlades::OnCreated() {
    _sawBladeTransform = &GetTransform();
}

void WallSawBlades::OnFrame() {
    const WorldController* world = WorldController::Instance();
    if (world == nullptr || !world->GamePlaying()) {
        return;
    }
    // At the default rate, a frame of 0.02 seconds adds 1.8.
    Spin(_sawBladeTransform, _zRotation, _zRotationPerSecond, engine::Time::DeltaTime());
}

} // namespace game
