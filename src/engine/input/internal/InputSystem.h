#pragma once
// Internal to the input module: the early-frame system that keeps the input
// state. engine/input/Input.h is the public face.

#include "engine/Engine.h"
#include "engine/input/Input.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

namespace engine::input {

class InputSystem final : public System {
public:
    static InputSystem& Get();

    // Subscribes to platform events and joins the frame (idempotent).
    void Install();
    void Run(SystemPhase phase) override;
    // Forgets touches, keys, queued events and test controllers.
    void Reset();

    // Called for every platform event as it arrives.
    void Queue(const SDL_Event& event);

    struct Controller {
        SDL_GameController* handle = nullptr; // null for controllers only seen through events (tests)
        SDL_JoystickID instance = -1;
        std::array<float, SDL_CONTROLLER_AXIS_MAX> axes{};
        std::array<bool, SDL_CONTROLLER_BUTTON_MAX> held{};
        std::array<bool, SDL_CONTROLLER_BUTTON_MAX> down{};
        std::array<bool, SDL_CONTROLLER_BUTTON_MAX> up{};
    };

    const std::vector<Input::Touch>& Touches() const { return _touches; }
    bool MultiTouchEnabled() const { return _multiTouch; }
    void SetMultiTouchEnabled(bool enabled);
    bool MouseActsAsTouch() const { return _mouseActsAsTouch; }
    void SetMouseActsAsTouch(bool enabled);

    Vector2 MousePosition() const { return _mousePosition; }
    bool MouseHeld(int button) const { return _mouseHeld[button]; }
    bool MouseDown(int button) const { return _mouseDown[button]; }
    bool MouseUp(int button) const { return _mouseUp[button]; }
    Vector2 ScrollDelta() const { return _scrollDelta; }

    bool KeyHeld(std::int32_t key) const;
    bool KeyDown(std::int32_t key) const;
    bool KeyUp(std::int32_t key) const;
    bool AnyKeyDown() const { return !_keysDown.empty(); }
    bool AnyKeyHeld() const { return !_keysHeld.empty(); }
    bool AnyKeyUp() const { return !_keysUp.empty(); }

    const std::vector<Controller>& Controllers() const { return _controllers; }
    float DeadZone() const { return _deadZone; }
    void SetDeadZone(float deadZone) { _deadZone = deadZone; }
    bool Rumble(float strength, float seconds);

private:
    // One key, button or finger: each changes state at most once a frame.
    struct Channel {
        enum class Kind : std::uint8_t { Key, MouseButton, Finger, ControllerButton } kind;
        std::int64_t a;
        std::int64_t b;
        friend bool operator==(const Channel&, const Channel&) = default;
    };
    struct FingerTouch {
        SDL_TouchID device;
        SDL_FingerID finger;
    };

    void BeginFrame();
    // Applies one event now, or returns false when it must wait for the next frame.
    bool Apply(const SDL_Event& event);
    // Records a change of state on `channel`, or returns false (and holds the
    // channel back) when it already changed this frame.
    bool ApplyTransition(const Channel& channel);
    bool Blocked(const Channel& channel) const;
    void ApplyKey(const SDL_KeyboardEvent& key);
    void ApplyMouseButton(const SDL_MouseButtonEvent& button);
    void ApplyMouseMotion(const SDL_MouseMotionEvent& motion);
    bool ApplyFinger(const SDL_TouchFingerEvent& finger);
    void ApplyController(const SDL_Event& event);
    Controller* FindController(SDL_JoystickID instance, bool create);
    void CancelAllTouches();

    int NewFingerId() const;
    int FindTouch(SDL_TouchID device, SDL_FingerID finger) const;
    int FindMouseTouch() const;
    bool CanStartTouch() const;
    Vector2 WindowToScreen(float x, float y) const;
    void StartTouch(Vector2 position, bool fromMouse, FingerTouch source);
    void MoveTouch(int index, Vector2 position);
    void EndTouch(int index, Input::TouchPhase phase);

    bool _installed = false;
    int _subscription = 0;

    std::vector<SDL_Event> _pending; // arrived since the last frame
    std::vector<SDL_Event> _carried; // held back from the last frame
    std::vector<SDL_Event> _work;
    std::vector<Channel> _changed; // changed state this frame
    std::vector<Channel> _blocked; // waiting for the next frame

    std::vector<Input::Touch> _touches;
    std::vector<FingerTouch> _touchSources; // parallel to _touches
    bool _multiTouch = true;
    bool _mouseActsAsTouch = true;

    Vector2 _mousePosition;
    std::array<bool, 3> _mouseHeld{};
    std::array<bool, 3> _mouseDown{};
    std::array<bool, 3> _mouseUp{};
    Vector2 _scrollDelta;

    std::vector<std::int32_t> _keysHeld;
    std::vector<std::int32_t> _keysDown;
    std::vector<std::int32_t> _keysUp;

    std::vector<Controller> _controllers;
    float _deadZone = 0.2f;
};

} // namespace engine::input
