#pragma once
// Touch, mouse, keyboard and game controller input, read once per frame.
//
// The input system runs first in every frame (SystemPhase::EarlyFrame, order
// 0). It takes the SDL events that arrived since the last frame (through
// engine::PlatformEvents) and turns them into this frame's state, so every
// component sees the same touches and keys for the whole frame. Each key,
// button and finger changes state at most once a frame: a press and release
// that arrive together show as down this frame and up the next, so no tap is
// ever lost between two frames.
//
// Positions are screen pixels with (0, 0) at the bottom-left of the window and
// y up. While the left mouse button is held the mouse also counts as one touch
// (unless SetMouseActsAsTouch(false)), so the UI and the joystick serve mouse
// and fingers alike. SDL's own mouse-to-touch and touch-to-mouse synthesis is
// switched off, and synthesised events are ignored, so one press is never
// counted twice.
//
// Screen gives the drawable size and DPI of the display (96 when the system
// does not say); with no display open it answers 1280×720. Tests may fix the
// size with Screen::SetSizeOverride.

#include "engine/Vector.h"

#include <cstdint>
#include <string_view>

namespace engine {

namespace Screen {
int Width();
int Height();
float Dpi();
// Makes Width() and Height() answer this size (tests and tools); 0×0 clears it.
// Engine::Reset clears it too.
void SetSizeOverride(int width, int height);
} // namespace Screen

namespace Input {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    // Small number that stays with the finger while it is down (0, 1, 2, …).
    int fingerId = 0;
    Vector2 position;
    // Movement since the last frame, in pixels.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    // The left mouse button standing in for a finger.
    bool fromMouse = false;
};

// The touches of this frame in the order their fingers went down. A touch is
// listed one more frame after it ends (phase Ended or Cancelled).
int TouchCount();
const Touch& GetTouch(int index);
// With multi-touch off only the first finger counts; others are ignored until
// they lift. On by default.
bool MultiTouchEnabled();
void SetMultiTouchEnabled(bool enabled);
// Whether the held left mouse button counts as a touch. On by default.
bool MouseActsAsTouch();
void SetMouseActsAsTouch(bool enabled);

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

Vector2 MousePosition();
// Held now.
bool GetMouseButton(MouseButton button);
// Went down (up) this frame.
bool GetMouseButtonDown(MouseButton button);
bool GetMouseButtonUp(MouseButton button);
// Wheel movement this frame; y is positive when the wheel turns away from the user.
Vector2 MouseScrollDelta();

// Keys by SDL key code (SDLK_…) or by SDL key name ("Escape", "Space", "A").
// An unknown name is never held.
bool GetKey(std::int32_t keyCode);
bool GetKeyDown(std::int32_t keyCode);
bool GetKeyUp(std::int32_t keyCode);
bool GetKey(std::string_view keyName);
bool GetKeyDown(std::string_view keyName);
bool GetKeyUp(std::string_view keyName);
bool AnyKeyDown();
// The back action went down this frame: Escape, or the AC Back key where the
// system reports one.
bool BackPressed();

// Game controllers in the order they were connected; they come and go while
// the game runs. Buttons are SDL_GameControllerButton values.
int ControllerCount();
// The left stick with x right and y up, each -1..1, after the radial dead zone
// (the stick's travel beyond the dead zone is stretched back to 0..1).
Vector2 ControllerLeftStick(int controller = 0);
bool GetControllerButton(int button, int controller = 0);
bool GetControllerButtonDown(int button, int controller = 0);
bool GetControllerButtonUp(int button, int controller = 0);
float ControllerDeadZone();
void SetControllerDeadZone(float deadZone);
// Rumbles the first controller; strength 0..1. False when there is no
// controller that can rumble.
bool Rumble(float strength, float seconds);

} // namespace Input

// Starts the input system (idempotent) and registers the input module's types.
void RegisterInputTypes();

} // namespace engine
