/*
 * Keeps ordered lists of systems per phase and drives them, with the world's hooks, through one
 * frame at a time. Frame() clamps the elapsed time, runs the early systems, then as many fixed
 * physics steps as the accumulated time pays for, then the world's frame work and the animation,
 * audio and render phases. All calls share one State, while quit signals live outside it in an
 * atomic and a pipe that their handler can use. QuitRequested() joins both sources.
 */
#include "Engine.h"

#include "Assets.h"
#include "Log.h"
#include "Time.h"
#include "engine/internal/World.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace engine::Engine {

namespace {
// The system is not owned: it has to outlive its entry, until RemoveSystem() drops it.
struct Entry {
    int order;
    System* system;
};

struct State {
    std::array<std::vector<Entry>, static_cast<std::size_t>(SystemPhase::Count)> systems;
    double accumulator = 0.0;
    bool renderEnabled = true;
    bool headless = false;
    bool quit = false;
    int exitCode = 0;
    std::uint64_t physicsSteps = 0;
    std::vector<void (*)()> resetListeners;
};

State& GetState() {
    static State state;
    return state;
}

void RunSystems(SystemPhase phase) {
    auto& list = GetState().systems[static_cast<std::size_t>(phase)];
    // Indexed with the size read afresh, because Run() may add or remove systems and so invalidate
    // iterators.
    for (std::size_t i = 0; i < list.size(); ++i) {
        try {
            list[i].system->Run(phase);
        } catch (const std::exception& e) {
            Log::Exception(e, "engine system");
        }
    }
}

// At most this many physics steps per frame, so a slow frame cannot snowball.
constexpr int kMaxStepsPerFrame = 8;

// The first signal asking to quit (0: none), and the pipe that wakes the
// watchdog: a signal handler may only write, not wait or lock.
std::atomic<int> g_quitSignal{0};
int g_signalPipe[2] = {-1, -1};

void OnQuitSignal(int number) {
    // A second signal finds the first one's number here and ends the process at once: SIGINT (2)
    // gives status 130.
    if (g_quitSignal.exchange(number) != 0) {
        _exit(128 + number);
    }
    const char wake = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &wake, 1);
}
} // namespace

void AddSystem(SystemPhase phase, int order, System* system) {
    auto& list = GetState().systems[static_cast<std::size_t>(phase)];
    list.push_back({order, system});
    // Stable, so systems of equal order run in the order they were added.
    std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
}

void RemoveSystem(System* system) {
    for (auto& list : GetState().systems) {
        std::erase_if(list, [system](const Entry& e) { return e.system == system; });
    }
}

void Frame(double unscaledSeconds, double realSeconds) {
    State& state = GetState();
    World& world = World::Get();
    unscaledSeconds = std::clamp(unscaledSeconds, 0.0, TimeControl::kMaximumDeltaTime);
    TimeControl::BeginFrame(unscaledSeconds, realSeconds);

    RunSystems(SystemPhase::EarlyFrame);
    world.RunPendingStarts();

    state.accumulator += Time::DeltaTime();
    const double step = Time::FixedDeltaTime();
    int steps = 0;
    // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 waits for the next frame.
    // The small tolerance keeps rounding from delaying a step that is due.
    while (state.accumulator + 1e-9 >= step && steps < kMaxStepsPerFrame) {
        TimeControl::BeginPhysicsStep();
        world.RunPhysicsStepHooks();
        RunSystems(SystemPhase::PhysicsStep);
        TimeControl::EndPhysicsStep();
        state.accumulator -= step;
        state.physicsSteps++;
        steps++;
    }
    // At the cap the backlog is dropped down to one step: 0.30 less eight steps of 0.02 leaves
    // 0.14, cut to 0.02.
    if (steps == kMaxStepsPerFrame) {
        state.accumulator = std::min(state.accumulator, step);
    }

    // Again, for starts that became pending during the physics steps, before the frame hooks run.
    world.RunPendingStarts();
    world.RunFrameHooks();
    world.RunRoutines();
    world.RunInvokes();
    world.RunAfterFrameHooks();
    RunSystems(SystemPhase::Animate);
    RunSystems(SystemPhase::Audio);
    if (state.renderEnabled) {
        RunSystems(SystemPhase::Render);
    }
    world.EndOfFrame();
}

void SetRenderEnabled(bool enabled) { GetState().renderEnabled = enabled; }
bool RenderEnabled() { return GetState().renderEnabled; }
void SetHeadless(bool headless) { GetState().headless = headless; }
bool Headless() { return GetState().headless; }

void RequestQuit(int exitCode) {
    State& state = GetState();
    // The first request's exit code stays; only Fail() overrides it.
    if (!state.quit) {
        state.exitCode = exitCode;
    }
    state.quit = true;
}

bool QuitRequested() { return GetState().quit || g_quitSignal.load(std::memory_order_relaxed) != 0; }

void InstallSignalHandlers(std::chrono::milliseconds grace) {
    static bool installed = false;
    if (installed || ::pipe2(g_signalPipe, O_CLOEXEC) != 0) {
        return;
    }
    // Set only once the pipe exists, since the handler writes to it; after a failed pipe a later
    // call tries again.
    installed = true;
    std::thread([grace] {
        char wake = 0;
        while (::read(g_signalPipe[0], &wake, 1) < 0 && errno == EINTR) {
        }
        std::this_thread::sleep_for(grace);
        // The run did not end in time: something is stuck.
        _exit(128 + g_quitSignal.load());
    }).detach();
    struct sigaction action {};
    action.sa_handler = &OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
int ExitCode() { return GetState().exitCode; }

void Fail(const std::string& message) {
    Log::Error(message);
    State& state = GetState();
    state.quit = true;
    state.exitCode = 2;
}

// Draws even while rendering is disabled, and advances no time.
void RenderNow() { RunSystems(SystemPhase::Render); }
void NotifyFocus(bool focused) { World::Get().RunAppEvent(false, focused); }
void NotifyPaused(bool paused) { World::Get().RunAppEvent(true, paused); }

void AddResetListener(void (*listener)()) {
    auto& listeners = GetState().resetListeners;
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) {
        listeners.push_back(listener);
    }
}

// Systems, reset listeners, the render and headless settings and a received quit signal all
// survive this.
void Reset() {
    World::Get().Reset();
    for (void (*listener)() : GetState().resetListeners) {
        listener();
    }
    Assets::Clear();
    TimeControl::Reset();
    State& state = GetState();
    state.accumulator = 0.0;
    state.quit = false;
    state.exitCode = 0;
    state.physicsSteps = 0;
}

std::uint64_t PhysicsStepCount() { return GetState().physicsSteps; }

} // namespace engine::Engine
