#pragma once
// The arm of a circular saw, turning at its own speed about the depth axis
// while a game is being played. A saw switched on as a free weapon (tag
// "Weapon") has its arm speed set to 0.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"

namespace game {

class CircularSaw : public engine::Component {
    ENGINE_TYPE(CircularSaw, engine::Component)
public:
    float ZRotationPerSecond() const { return _zRotationPerSecond; }
    float ZRotation() const { return _zRotation; }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnFrame() override;

private:
    engine::Ref<engine::Transform> _sawArmTransform;
    float _zRotationPerSecond = 0.0f;
    float _zRotation = 0.0f;
};

} // namespace game
