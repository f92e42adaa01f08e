#pragma once
// Game time. Scaled time follows the time scale (0 stops gameplay timers);
// unscaled time does not; real time is wall-clock time since start (in headless
// runs every clock advances by a fixed step per frame so runs repeat exactly).

#include <cstdint>

namespace engine {

namespace Time {

// Length of this frame in scaled seconds; inside a physics step, the step.
float DeltaTime();
float UnscaledDeltaTime();
float TimeScale();
void SetTimeScale(float scale);
float FixedDeltaTime();
void SetFixedDeltaTime(float seconds);
// Scaled seconds since start (at the start of this frame).
double Now();
double UnscaledNow();
double RealTimeSinceStartup();
double TimeSinceSceneLoad();
std::uint64_t FrameCount();
bool InPhysicsStep();

int TargetFrameRate(); // -1: uncapped
void SetTargetFrameRate(int framesPerSecond);
int VSyncCount();
void SetVSyncCount(int count);

} // namespace Time

// The engine's side of the clocks.
namespace TimeControl {
void Reset();
// Starts a frame that lasted `unscaledSeconds` (already clamped by the caller)
// with `realSeconds` of wall-clock time.
void BeginFrame(double unscaledSeconds, double realSeconds);
void BeginPhysicsStep();
void EndPhysicsStep();
void SceneLoaded();
// The largest frame step gameplay sees (long stalls are cut to this).
inline constexpr double kMaximumDeltaTime = 0.1;
} // namespace TimeControl

} // namespace engine
