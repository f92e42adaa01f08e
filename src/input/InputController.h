#pragma once
// The game's input service: owns one or two on-screen joysticks and answers by
// joystick index (0 the primary, 1 the secondary in dual mode). The player's
// robot reads joystick 0 every frame of play.
//
// It also shows the joysticks' canvas exactly while the game or the tutorial
// screen is in front, so the joystick is drawn only where it can be used.
//
// Single instance, kept across scene loads; a later one destroys its object.

#include "JoystickConfiguration.h"
#include "NimbrelJoystick.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

#include <vector>

namespace game {

class InputController : public engine::Component {
    ENGINE_TYPE(InputController, engine::Component)
public:
    enum class JoystickMode { Unassigned = 0, SingleJoystick = 1, DualJoystick = 2 };

    static InputController* Instance() { return _instance.Get(); }

    // Index 1 exists only in dual mode; an unknown index reads as a stick at rest.
    float GetXAxis(int joystickIndex) const;
    float GetYAxis(int joystickIndex) const;
    bool HasInput(int joystickIndex) const;
    NimbrelJoystick::JoystickDirection GetJoystickDirection(int joystickIndex) const;
    void EnableJoystick(int joystickIndex);
    void DisableJoystick(int joystickIndex);
    void ResetJoystick(int joystickIndex);

    JoystickMode GetJoystickMode() const { return _joystickMode; }
    NimbrelJoystick* PrimaryJoystick() const { return _primaryJoystick.Get(); }
    NimbrelJoystick* SecondaryJoystick() const { return _secondaryJoystick.Get(); }
    const std::vector<engine::Ref<NimbrelJoystick>>& ActiveJoystickList() const {
        return _activeJoystickList;
    }

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    NimbrelJoystick* JoystickAt(int joystickIndex) const;
    bool JoystickScreenInFront() const;

    static inline engine::Ref<InputController> _instance;

    JoystickMode _joystickMode = JoystickMode::Unassigned;
    engine::Ref<NimbrelJoystick> _primaryJoystick;
    engine::Ref<NimbrelJoystick> _secondaryJoystick;
    JoystickConfiguration _primaryJoystickConfiguration;
    JoystickConfiguration _secondaryJoystickConfiguration;
    std::vector<engine::Ref<NimbrelJoystick>> _activeJoystickList;
    // The canvas the joysticks are drawn on, shown only over the game and the tutorial.
    engine::Ref<engine::SceneObject> _joystickCanvasObject;
};

} // namespace game
