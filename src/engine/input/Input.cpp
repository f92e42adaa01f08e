/*
 * Answers the game's input questions from the single InputSystem, adding range checks, key names
 * and the stick's dead zone. It keeps no state of its own: answers change when that system runs
 * its frame or when a setter here is called. RegisterInputTypes has to come first, since it
 * subscribes the system to events and adds it to the frame; before that there is nothing to
 * report.
 */
#include "engine/input/Input.h"

#include "engine/input/internal/InputSystem.h"

#include <algorithm>
#include <cassert>
#include <string>

namespace engine {

namespace Input {

namespace {
input::InputSystem& System() {
    return input::InputSystem::Get();
}

// SDL reads up to a terminating zero, which a string_view does not promise, hence the copy.
std::int32_t KeyFromName(std::string_view name) {
    const std::string text(name);
    return SDL_GetKeyFromName(text.c_str());
}

// Null for an index outside the list. The pointer leads into the system's vector, so use it at
// once: a controller that connects or leaves may move the elements.
const input::InputSystem::Controller* ControllerAt(int index) {
    const auto& controllers = System().Controllers();
    if (index < 0 || index >= static_cast<int>(controllers.size())) {
        return nullptr;
    }
    return &controllers[static_cast<std::size_t>(index)];
}

bool ValidButton(int button) {
    return button >= 0 && button < SDL_CONTROLLER_BUTTON_MAX;
}
} // namespace

int TouchCount() {
    return static_cast<int>(System().Touches().size());
}

// The index is checked by assert alone, so callers must stay below TouchCount(). The reference
// points into the live list and must not be kept past this frame.
const Touch& GetTouch(int index) {
    assert(index >= 0 && index < TouchCount() && "touch index out of range");
    return System().Touches()[static_cast<std::size_t>(index)];
}

bool MultiTouchEnabled() {
    return System().MultiTouchEnabled();
}
void SetMultiTouchEnabled(bool enabled) {
    System().SetMultiTouchEnabled(enabled);
}
bool MouseActsAsTouch() {
    return System().MouseActsAsTouch();
}
void SetMouseActsAsTouch(bool enabled) {
    System().SetMouseActsAsTouch(enabled);
}

Vector2 MousePosition() {
    return System().MousePosition();
}
bool GetMouseButton(MouseButton button) {
    return System().MouseHeld(static_cast<int>(button));
}
bool GetMouseButtonDown(MouseButton button) {
    return System().MouseDown(static_cast<int>(button));
}
bool GetMouseButtonUp(MouseButton button) {
    return System().MouseUp(static_cast<int>(button));
}
Vector2 MouseScrollDelta() {
    return System().ScrollDelta();
}

bool GetKey(std::int32_t keyCode) {
    return System().KeyHeld(keyCode);
}
bool GetKeyDown(std::int32_t keyCode) {
    return System().KeyDown(keyCode);
}
bool GetKeyUp(std::int32_t keyCode) {
    return System().KeyUp(keyCode);
}

// Keys asked for by name are asked every frame, and SDL finds a name by
// comparing it with every key's: nothing is looked up while no key is in
// the list asked about, which is nearly always.
bool GetKey(std::string_view keyName) {
    if (!System().AnyKeyHeld()) {
        return false;
    }
    const std::int32_t key = KeyFromName(keyName);
    // SDLK_UNKNOWN is refused because a held key may itself carry that code and would then match
    // every misspelt name.
    return key != SDLK_UNKNOWN && GetKey(key);
}
bool GetKeyDown(std::string_view keyName) {
    if (!System().AnyKeyDown()) {
        return false;
    }
    const std::int32_t key = KeyFromName(keyName);
    return key != SDLK_UNKNOWN && GetKeyDown(key);
}
bool GetKeyUp(std::string_view keyName) {
    // A released key has already left the held list, so this must test the up list.
    if (!System().AnyKeyUp()) {
        return false;
    }
    const std::int32_t key = KeyFromName(keyName);
    return key != SDLK_UNKNOWN && GetKeyUp(key);
}
bool AnyKeyDown() {
    return System().AnyKeyDown();
}

bool BackPressed() {
    return GetKeyDown(SDLK_ESCAPE) || GetKeyDown(SDLK_AC_BACK);
}

int ControllerCount() {
    return static_cast<int>(System().Controllers().size());
}

Vector2 ControllerLeftStick(int controller) {
    const auto* c = ControllerAt(controller);
    if (c == nullptr) {
        return {};
    }
    // SDL's stick y grows downwards.
    const Vector2 raw{c->axes[SDL_CONTROLLER_AXIS_LEFTX], -c->axes[SDL_CONTROLLER_AXIS_LEFTY]};
    const float length = raw.Magnitude();
    const float deadZone = System().DeadZone();
    // The second test prevents a division by zero when the dead zone is 0 and the stick rests.
    if (length <= deadZone || length <= 0.0f) {
        return {};
    }
    // With a dead zone of 0.2, a length of 0.6 becomes 0.4 / 0.8 = 0.5, direction unchanged. The
    // cap matters in corners, where the raw length can exceed 1.
    const float stretched = std::min(1.0f, (length - deadZone) / (1.0f - deadZone));
    return raw * (stretched / length);
}

bool GetControllerButton(int button, int controller) {
    const auto* c = ControllerAt(controller);
    return c != nullptr && ValidButton(button) && c->held[static_cast<std::size_t>(button)];
}
bool GetControllerButtonDown(int button, int controller) {
    const auto* c = ControllerAt(controller);
    return c != nullptr && ValidButton(button) && c->down[static_cast<std::size_t>(button)];
}
bool GetControllerButtonUp(int button, int controller) {
    const auto* c = ControllerAt(controller);
    return c != nullptr && ValidButton(button) && c->up[static_cast<std::size_t>(button)];
}

float ControllerDeadZone() {
    return System().DeadZone();
}
void SetControllerDeadZone(float deadZone) {
    // The upper limit keeps 1 - deadZone, the divisor in ControllerLeftStick, above zero.
    System().SetDeadZone(std::clamp(deadZone, 0.0f, 0.95f));
}
bool Rumble(float strength, float seconds) {
    return System().Rumble(strength, seconds);
}

} // namespace Input

void RegisterInputTypes() {
    input::InputSystem::Get().Install();
}

} // namespace engine
