/*
 * Holds one set of clocks for the whole process: the Time functions read and tune it, and the
 * TimeControl functions move it forward. BeginFrame sets the frame's lengths and adds them to the
 * running totals, so the totals stand still until the next frame begins. Between BeginPhysicsStep
 * and EndPhysicsStep both delta readers return the fixed step instead.
 */
#include "Time.h"

namespace engine {

namespace {
// The totals are doubles because floats grow coarse: near 100000 seconds neighbouring floats lie
// about 0.008 s apart, half a 60 Hz frame.
struct Clock {
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double now = 0.0;
    double unscaledNow = 0.0;
    double realNow = 0.0;
    double sceneLoadedAt = 0.0;
    std::uint64_t frameCount = 0;
    bool inPhysicsStep = false;
    int targetFrameRate = -1;
    int vSyncCount = 1;
};

Clock& GetClock() {
    static Clock clock;
    return clock;
}
} // namespace

namespace Time {
float DeltaTime() {
    const Clock& c = GetClock();
    return c.inPhysicsStep ? c.fixedDeltaTime : c.deltaTime;
}
float UnscaledDeltaTime() { return GetClock().inPhysicsStep ? GetClock().fixedDeltaTime : GetClock().unscaledDeltaTime; }
float TimeScale() { return GetClock().timeScale; }
void SetTimeScale(float scale) { GetClock().timeScale = scale < 0.0f ? 0.0f : scale; }
float FixedDeltaTime() { return GetClock().fixedDeltaTime; }
// The floor keeps the step above zero; 0, negative values and NaN all become 0.0001.
void SetFixedDeltaTime(float seconds) { GetClock().fixedDeltaTime = seconds > 0.0001f ? seconds : 0.0001f; }
double Now() { return GetClock().now; }
double UnscaledNow() { return GetClock().unscaledNow; }
double RealTimeSinceStartup() { return GetClock().realNow; }
double TimeSinceSceneLoad() { return GetClock().now - GetClock().sceneLoadedAt; }
std::uint64_t FrameCount() { return GetClock().frameCount; }
bool InPhysicsStep() { return GetClock().inPhysicsStep; }
int TargetFrameRate() { return GetClock().targetFrameRate; }
void SetTargetFrameRate(int framesPerSecond) { GetClock().targetFrameRate = framesPerSecond <= 0 ? -1 : framesPerSecond; }
int VSyncCount() { return GetClock().vSyncCount; }
void SetVSyncCount(int count) { GetClock().vSyncCount = count < 0 ? 0 : count; }
} // namespace Time

namespace TimeControl {
void Reset() { GetClock() = Clock{}; }

void BeginFrame(double unscaledSeconds, double realSeconds) {
    Clock& c = GetClock();
    c.frameCount++;
    c.unscaledDeltaTime = static_cast<float>(unscaledSeconds);
    // A 0.05 s frame at time scale 0.5 counts as 0.025 s. A scale set during a frame first shows
    // in the next one.
    c.deltaTime = static_cast<float>(unscaledSeconds * c.timeScale);
    c.unscaledNow += unscaledSeconds;
    c.now += unscaledSeconds * c.timeScale;
    c.realNow += realSeconds;
}

void BeginPhysicsStep() { GetClock().inPhysicsStep = true; }
void EndPhysicsStep() { GetClock().inPhysicsStep = false; }
void SceneLoaded() { GetClock().sceneLoadedAt = GetClock().now; }
} // namespace TimeControl

} // namespace engine
