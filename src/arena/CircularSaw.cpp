/*
 * Turns the saw arm by its own speed each frame of a running game and leaves it still otherwise.
 */
#include "CircularSaw.h"

#include "Spin.h"

#include "flow/WorldController.h"

#include "engine/Reflect.h"
#include "engine/Time.h"

namespace game {

void CircularSaw::Describe(engine::TypeBuilder<CircularSaw>& type) {
    type.Field("_zRotationPerSecond", &CircularSaw::_zRotationPerSecond);
}
ENGINE_DEFINE_TYPE(CircularSaw)

void CircularSaw::OnCreated() {
    _sawArmTransform = &GetTransform();
}

// Nothing in this class puts the described speed back, so the zero outlasts a later change of tag.
void CircularSaw::OnEnabled() {
    if (Object().CompareTag("Weapon")) {
        _zRotationPerSecond = 0.0f;
    }
}

void CircularSaw::OnFrame() {
    const WorldController* world = WorldController::Instance();
    if (world == nullptr || !world->GamePlaying()) {
        return;
    }
    Spin(_sawArmTransform, _zRotation, _zRotationPerSecond, engine::Time::DeltaTime());
}

} // namespace game
