/*
 * Passes a blade's speed and current angle to Spin on each frame of a running game. The speed
 * doubles as the on/off switch: TurnOnSawBlade sets it, while turning off, enabling and disabling
 * return both values to 0.
 */
#include "SawBladeWeapon.h"

#include "Spin.h"

#include "flow/WorldController.h"

#include "engine/Reflect.h"
#include "engine/Time.h"

namespace game {

void SawBladeWeapon::Describe(engine::TypeBuilder<SawBladeWeapon>& type) {
    type.Field("_zRotationPerSecond", &SawBladeWeapon::_zRotationPerSecond)
        .Field("_socket", &SawBladeWeapon::_socket)
        .Operation("TurnOnSawBlade", &SawBladeWeapon::TurnOnSawBlade)
        .Operation("TurnOffSawBlade", &SawBladeWeapon::TurnOffSawBlade);
}
ENGINE_DEFINE_TYPE(SawBladeWeapon)

void SawBladeWeapon::OnCreated() {
    _sawBladeTransform = &GetTransform();
}

void SawBladeWeapon::OnEnabled() {
    _zRotationPerSecond = 0.0f;
    _zRotation = 0.0f;
}

void SawBladeWeapon::OnDisabled() {
    _zRotationPerSecond = 0.0f;
    _zRotation = 0.0f;
}

// Call it once the blade is enabled, because OnEnabled clears the speed. At 540 degrees per
// second, a frame of 0.02 s amounts to 10.8 degrees.
void SawBladeWeapon::TurnOnSawBlade() {
    _zRotationPerSecond = kSpinDegreesPerSecond;
}

void SawBladeWeapon::TurnOffSawBlade() {
    _zRotationPerSecond = 0.0f;
    _zRotation = 0.0f;
    if (engine::SceneObject* socket = _socket.Get()) {
        socket->SetActive(false);
    }
}

void SawBladeWeapon::OnFrame() {
    const WorldController* world = WorldController::Instance();
    if (world == nullptr || !world->GamePlaying()) {
        return;
    }
    Spin(_sawBladeTransform, _zRotation, _zRotationPerSecond, engine::Time::DeltaTime());
}

} // namespace game
