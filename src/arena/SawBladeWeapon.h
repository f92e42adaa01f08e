#pragma once
// The spinning blade of a circular saw. While a game is being played it turns
// at its speed about the depth axis, its world angle independent of how the
// saw swings. Switched on or off, it stands still at angle 0.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"

namespace game {

class SawBladeWeapon : public engine::Component {
    ENGINE_TYPE(SawBladeWeapon, engine::Component)
public:
    static constexpr float kSpinDegreesPerSecond = 540.0f;

    void TurnOnSawBlade();
    // Speed and angle 0; the socket visual hidden.
    void TurnOffSawBlade();

    float ZRotationPerSecond() const { return _zRotationPerSecond; }
    float ZRotation() const { return _zRotation; }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    engine::Ref<engine::Transform> _sawBladeTransform;
    float _zRotationPerSecond = 0.0f;
    engine::Ref<engine::SceneObject> _socket;
    float _zRotation = 0.0f;
};

} // namespace game
