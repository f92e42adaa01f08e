/*
 * Routes joystick questions and commands from an index to the stick behind it. OnFirstFrame fills
 * the active list according to the mode, and calls by index then go through JoystickAt, which
 * yields null for an index outside the list, so the caller gets a neutral answer or no effect.
 * Until that first frame the list is empty. Separately, OnFrame matches the joystick canvas to the
 * screen in front.
 */
#include "InputController.h"

#include "common/SingleInstance.h"
#include "flow/WorldController.h"
#include "services/ScreenState.h"

#include "engine/Reflect.h"

namespace game {

void InputController::Describe(engine::TypeBuilder<InputController>& type) {
    type.Field("_joystickMode", &InputController::_joystickMode)
        .Field("_primaryJoystick", &InputController::_primaryJoystick)
        .Field("_secondaryJoystick", &InputController::_secondaryJoystick)
        .Field("_primaryJoystickConfiguration", &InputController::_primaryJoystickConfiguration)
        .Field("_secondaryJoystickConfiguration", &InputController::_secondaryJoystickConfiguration)
        .Field("_joystickCanvasObject", &InputController::_joystickCanvasObject)
        .Operation("EnableJoystick", &InputController::EnableJoystick)
        .Operation("DisableJoystick", &InputController::DisableJoystick)
        .Operation("ResetJoystick", &InputController::ResetJoystick);
}
ENGINE_DEFINE_TYPE(InputController)

void InputController::OnCreated() {
    _activeJoystickList.reserve(2);
    ClaimSingleInstance(_instance, *this);
}

void InputController::OnFirstFrame() {
    switch (_joystickMode) {
    case JoystickMode::SingleJoystick:
        _activeJoystickList.push_back(_primaryJoystick);
        break;
    case JoystickMode::DualJoystick:
        // The position in the list is the joystick index, so the primary must go in first.
        _activeJoystickList.push_back(_primaryJoystick);
        _activeJoystickList.push_back(_secondaryJoystick);
        break;
    case JoystickMode::Unassigned:
        Object().SetActive(false);
        break;
    }
}

void InputController::OnFrame() {
    if (engine::SceneObject* canvas = _joystickCanvasObject.Get()) {
        const bool show = JoystickScreenInFront();
        // Acts on a change only, so SetActive is not repeated each frame while the same screen
        // stays in front.
        if (canvas->ActiveSelf() != show) {
            canvas->SetActive(show);
        }
    }
}

NimbrelJoystick* InputController::JoystickAt(int joystickIndex) const {
    // In single mode the list holds one entry, so index 0 passes and index 1 gives null. The
    // negative test must come before the cast below, where -1 would wrap to a huge position.
    if (joystickIndex < 0 || joystickIndex >= static_cast<int>(_activeJoystickList.size())) {
        return nullptr;
    }
    return _activeJoystickList[static_cast<std::size_t>(joystickIndex)].Get();
}

float InputController::GetXAxis(int joystickIndex) const {
    const NimbrelJoystick* joystick = JoystickAt(joystickIndex);
    // A stick that is disabled or untouched also gives 0, so 0 alone does not tell whether the
    // index exists.
    return joystick != nullptr ? joystick->GetXAxis() : 0.0f;
}

float InputController::GetYAxis(int joystickIndex) const {
    const NimbrelJoystick* joystick = JoystickAt(joystickIndex);
    return joystick != nullptr ? joystick->GetYAxis() : 0.0f;
}

bool InputController::HasInput(int joystickIndex) const {
    const NimbrelJoystick* joystick = JoystickAt(joystickIndex);
    return joystick != nullptr && joystick->HasInput();
}

NimbrelJoystick::JoystickDirection InputController::GetJoystickDirection(int joystickIndex) const {
    const NimbrelJoystick* joystick = JoystickAt(joystickIndex);
    return joystick != nullptr ? joystick->GetJoystickDirection() : NimbrelJoystick::JoystickDirection::None;
}

void InputController::EnableJoystick(int joystickIndex) {
    if (NimbrelJoystick* joystick = JoystickAt(joystickIndex)) {
        joystick->EnableJoystick();
    }
}

void InputController::DisableJoystick(int joystickIndex) {
    if (NimbrelJoystick* joystick = JoystickAt(joystickIndex)) {
        joystick->DisableJoystick();
    }
}

void InputController::ResetJoystick(int joystickIndex) {
    if (NimbrelJoystick* joystick = JoystickAt(joystickIndex)) {
        // Clears the current hold only: at the stick's next update a finger still inside the tap
        // radius takes hold again, while a mouse button kept down needs a new press.
        joystick->ResetJoystick();
    }
}

// In a scene without screens nothing can cover the game: the joystick shows
// whenever a game is being played.
bool InputController::JoystickScreenInFront() const {
    // An active screen decides alone; the world's state is consulted only when there is none.
    if (const std::optional<UIType> screen = ScreenState::ActiveScreen()) {
        return *screen == UIType::Game || *screen == UIType::Tutorial;
    }
    const WorldController* world = WorldController::Instance();
    return world != nullptr && world->CurrentGameState() == WorldController::GameStateType::GamePlaying;
}

} // namespace game
