#pragma once
// The frame loop. Each frame runs, in order:
//   early systems (input)
//   first-frame calls of new components
//   fixed physics steps (accumulated from scaled time): per-step hooks, then
//     the physics systems (world step and contact callbacks)
//   per-frame hooks, routines, deferred calls, after-frame hooks
//   animation systems (tweens, animators, particles), audio systems
//   render systems (skipped in headless frames nobody looks at)
//   end of frame: destroys, scene loads
// Engine modules plug into the phases as systems.

#include <chrono>
#include <cstdint>
#include <string>

namespace engine {

enum class SystemPhase { EarlyFrame, PhysicsStep, Animate, Audio, Render, Count };

class System {
public:
    virtual ~System() = default;
    virtual void Run(SystemPhase phase) = 0;
};

namespace Engine {

// Systems run by ascending order within their phase. The engine does not own them.
void AddSystem(SystemPhase phase, int order, System* system);
void RemoveSystem(System* system);

// One frame that lasted `unscaledSeconds` of game clock and `realSeconds` of wall clock.
void Frame(double unscaledSeconds, double realSeconds);
// Whether render systems run in the coming frames (headless runs render only
// when a screenshot is wanted).
void SetRenderEnabled(bool enabled);
bool RenderEnabled();

void SetHeadless(bool headless);
bool Headless();

// Ends the run after this frame with the exit code.
void RequestQuit(int exitCode = 0);
bool QuitRequested();
int ExitCode();
// Bad data or another fault the game cannot run on: logs an error and quits
// with a non-zero exit code.
void Fail(const std::string& message);

// SIGINT and SIGTERM ask the run to end: QuitRequested() turns true, as after
// RequestQuit(0). A run that is still going `grace` later (a frame or a load
// that never comes back), or a second signal, ends the process at once with
// exit code 128 + the signal's number. Call once, after SDL has started (it
// installs handlers of its own).
void InstallSignalHandlers(std::chrono::milliseconds grace = std::chrono::seconds(2));

// Runs the render systems once outside a frame (a last screenshot).
void RenderNow();
// The application lost or regained focus, or was paused or resumed.
void NotifyFocus(bool focused);
void NotifyPaused(bool paused);

// Back to a clean state: no objects, no assets, clocks at zero (tests).
// Modules with state of their own clean it in a reset listener, called after
// the objects are gone.
void Reset();
void AddResetListener(void (*listener)());

// Steps taken by the fixed-step accumulator so far (tests and benchmarks).
std::uint64_t PhysicsStepCount();

} // namespace Engine

} // namespace engine
