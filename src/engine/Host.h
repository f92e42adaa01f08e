#pragma once
// The platform under the engine, for the program that runs the frame loop
// (it polls the window's events and hands them on) and for the engine's
// modules. Game code never needs it: it sees input, the screen and drawing
// through the modules.

#include <functional>

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

namespace Display {
// Null while no display is open.
SDL_Window* Window();
SDL_Renderer* Renderer();

// The world renderer, whose picture may cover most of the frame, takes the
// next frame's clear over: asked before the clear, the display then leaves the
// frame as it is, and TakeDeferredClear() (true once, in that frame) tells the
// taker that it must fill the frame itself, or what its picture leaves open.
// Nothing may draw between the clear and the taker.
void DeferNextClear();
bool TakeDeferredClear();
// How the display's own clear is drawn, in the draw colour already set:
// SDL_RenderClear until the render module, which may hold the frame's draws
// back, hands its own.
void SetClearPainter(void (*paint)(SDL_Renderer* renderer));
} // namespace Display

// Window, keyboard, mouse, touch and controller events, as they arrive.
namespace PlatformEvents {
int Subscribe(std::function<void(const SDL_Event&)> listener);
void Unsubscribe(int id);
void Dispatch(const SDL_Event& event);
// A filter sees every event before the listeners; when it answers true the
// event is taken and no listener gets it (a full-screen ad over the game).
int AddFilter(std::function<bool(const SDL_Event&)> filter);
void RemoveFilter(int id);
} // namespace PlatformEvents

} // namespace engine
