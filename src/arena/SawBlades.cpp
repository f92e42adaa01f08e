/*
 * Turns a saw blade through Spin, with a mode that decides both when it turns and which clock it
 * follows.
 */
#include "SawBlades.h"

#include "Spin.h"

#include "flow/WorldController.h"

#include "engine/Reflect.h"
#include "engine/Time.h"

namespace game {

void SawBlades::Describe(engine::TypeBuilder<SawBlades>& type) {
    type.Field("_spinMode", &SawBlades::_spinMode)
        .Field("_zRotationPerSecond", &SawBlades::_zRotationPerSecond);
}
ENGINE_DEFINE_TYPE(SawBlades)

void SawBlades::OnCreated() {
    _sawBladeTransform = &GetTransform();
}

void SawBlades::OnFrame() {
    const WorldController* world = WorldController::Instance();
    // Without a WorldController no game counts as played, so menu blades turn and wall blades
    // stand still.
    const bool playing = world != nullptr && world->GamePlaying();
    switch (_spinMode) {
    case SpinMode::WhilePlaying:
        if (playing) {
            // At the default 90 degrees per second a full turn takes 4 seconds.
            Spin(_sawBladeTransform, _zRotation, _zRotationPerSecond, engine::Time::DeltaTime());
        }
        break;
    case SpinMode::WhileNotPlaying:
        if (!playing) {
            Spin(_sawBladeTransform, _zRotation, _zRotationPerSecond, engine::Time::UnscaledDeltaTime());
        }
        break;
    }
}

} // namespace game
