#pragma once
// A spinning saw blade: the ones half sunk in the arena's walls turn while a
// game is played, on game time; the big ones behind the main menu turn
// whenever no game is played, on real time, so they keep turning under the
// pause screen, which stops game time. Its world angle is the accumulated
// turn, whatever its parent does.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"

namespace game {

class SawBlades : public engine::Component {
    ENGINE_TYPE(SawBlades, engine::Component)
public:
    enum class SpinMode {
        // Turns while a game is played, on game time (the wall blades).
        WhilePlaying = 0,
        // Turns while no game is played, on real time (the menu backdrop).
        WhileNotPlaying = 1,
    };

    float ZRotation() const { return _zRotation; }
    SpinMode Mode() const { return _spinMode; }

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    engine::Ref<engine::Transform> _sawBladeTransform;
    SpinMode _spinMode = SpinMode::WhilePlaying;
    float _zRotationPerSecond = 90.0f;
    float _zRotation = 0.0f;
};

} // namespace game
