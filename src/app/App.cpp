/*
 * Takes a run from its options to an exit code: it loads the input script, starts SDL and the
 * display, loads the first scene and then loops over frames. Each pass takes in events, scripted
 * input and the autopilot, runs one engine frame, then updates the report and the clock. A failure
 * inside the loop or in the first scene sets the exit code instead of returning, so the closing
 * steps still run. The codes set here are 1 for set-up or output failures, 2 for a bad script or
 * scene data and 3 for a script that fails while playing.
 */
#include "App.h"

#include "Autopilot.h"
#include "DataChecks.h"
#include "GizmoDrawings.h"
#include "GameTypes.h"
#include "InputScript.h"
#include "RunReport.h"

#include "diagnostics/DebugController.h"

#include "engine/Core.h"
#include "engine/Display.h"
#include "engine/Files.h"
#include "engine/Host.h"
#include "engine/audio/Audio.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// Headless runs advance every clock by this much per frame, so a seeded run
// repeats exactly.
constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;

void HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        // Run sees the request once the event queue is drained and leaves before another frame.
        engine::Engine::RequestQuit(0);
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            engine::Display::Resized();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine::Engine::NotifyFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            engine::Engine::NotifyFocus(false);
            break;
        // Losing the focus alone is not reported as a pause; minimising is.
        case SDL_WINDOWEVENT_MINIMIZED:
            engine::Engine::NotifyPaused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            engine::Engine::NotifyPaused(false);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    // Events handled above are passed on as well.
    engine::PlatformEvents::Dispatch(event);
}

void PaceFrame(Clock::time_point frameStart) {
    // Vertical sync paces presenting; a target frame rate without it is kept by sleeping.
    const int target = engine::Time::TargetFrameRate();
    if (target <= 0 || engine::Time::VSyncCount() > 0) {
        return;
    }
    // At a target of 50 the budget is 20 ms, so a frame that took 12 ms sleeps for 8.
    const auto budget = std::chrono::duration<double>(1.0 / target);
    const auto elapsed = Clock::now() - frameStart;
    if (elapsed < budget) {
        std::this_thread::sleep_for(budget - elapsed);
    }
}

} // namespace

int Run(const Options& options) {
    std::optional<InputScript> script;
    if (!options.inputScript.empty()) {
        auto loaded = InputScript::Load(options.inputScript);
        if (const auto* error = std::get_if<InputScript::Error>(&loaded)) {
            std::fprintf(stderr, "bolt-brawl: input script %s%s: %s\n", options.inputScript.c_str(),
                         error->line > 0 ? (" line " + std::to_string(error->line)).c_str() : "",
                         error->message.c_str());
            return 2;
        }
        script = std::move(std::get<InputScript>(loaded));
    }
    // These must be set before SDL_Init, which chooses the video driver from the environment.
    if (options.headless) {
        // Offscreen video without GL presentation: works with no display at all.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // The final 1 replaces a value already in the environment; the 0 on the two driver
        // settings keeps the caller's choice.
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bolt-brawl: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    engine::Engine::InstallSignalHandlers();
    engine::Engine::SetHeadless(options.headless);
    if (!options.assets.empty()) {
        engine::Assets::SetRoot(options.assets);
    }
    if (!options.dataDir.empty()) {
        engine::Application::SetPersistentDataPath(options.dataDir);
    }
    // Tests whether a seed was given, not its value, so a seed of 0 counts.
    if (options.seed) {
        engine::Random::Seed(*options.seed);
    } else {
        engine::Random::Seed(static_cast<std::uint64_t>(Clock::now().time_since_epoch().count()));
    }

    engine::Display::Options display;
    display.headless = options.headless;
    display.width = options.width;
    display.height = options.height;
    if (const std::string error = engine::Display::Open(display); !error.empty()) {
        std::fprintf(stderr, "bolt-brawl: %s\n", error.c_str());
        SDL_Quit();
        return 1;
    }
    engine::Log::Info("Bolt Brawl " + engine::Application::Version() + " (" + engine::Display::RendererName() +
                      " renderer, data in " + engine::Application::PersistentDataPath().string() + ")");

    // Set up ahead of LoadSceneNow, so that the first scene is covered too.
    RegisterAllTypes();
    CheckScenesAsTheyLoad();
    if (options.gizmos) {
        ShowGizmoDrawings();
    }
    game::DebugController::SetPanelShown(options.debugOverlay);
    int exitCode = 0;
    // Set before the first scene loads, so a headless run does not hold the
    // pixels of art it never draws.
    engine::Engine::SetRenderEnabled(!options.headless);
    try {
        engine::SceneManager::LoadSceneNow(options.scene);
    } catch (const engine::DataError& e) {
        std::fprintf(stderr, "bolt-brawl: %s\n", e.what());
        // Keeps the loop from starting, while the report and the shutdown below still take place.
        exitCode = 2;
    }

    std::optional<Autopilot> autopilot;
    if (options.autoplay) {
        autopilot.emplace();
    }
    std::optional<RunReport> report;
    if (!options.report.empty()) {
        report.emplace();
    }

    std::uint64_t frame = 0;
    // The run's time so far, the clock the input script follows.
    double elapsed = 0.0;
    // Read after the scene has loaded, so the first frame's time does not include the loading.
    auto last = Clock::now();
    while (exitCode == 0 && !engine::Engine::QuitRequested()) {
        // No limit when unset; a limit of 0 ends the run before its first frame.
        if (options.frames && frame >= *options.frames) {
            break;
        }
        const auto frameStart = Clock::now();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            HandleEvent(event);
        }
        if (engine::Engine::QuitRequested()) {
            break;
        }
        // Script and autopilot act before Engine::Frame, so their input is there for this frame.
        if (script) {
            if (const std::string error = script->Play(elapsed); !error.empty()) {
                std::fprintf(stderr, "bolt-brawl: input script %s %s\n", options.inputScript.c_str(),
                             error.c_str());
                exitCode = 3;
                break;
            }
        }
        if (autopilot) {
            autopilot->Step(elapsed);
        }
        // Counted before the frame runs: with a limit of 3 the third pass has frame equal to 3,
        // asks for the screenshot in time to be drawn, and the next pass stops.
        frame++;
        const bool lastFrame = options.frames && frame == *options.frames;
        if (lastFrame && !options.screenshot.empty()) {
            engine::Display::RequestScreenshot(options.screenshot);
        }
        // Headless frames are drawn only when someone will look at them.
        engine::Engine::SetRenderEnabled(!options.headless || engine::Display::HasPendingScreenshot());
        double seconds = kHeadlessFrameSeconds;
        if (!options.headless) {
            const auto now = Clock::now();
            // Measured from the same point of the previous pass, so it includes that pass's frame
            // and any sleep in PaceFrame.
            seconds = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        engine::Engine::Frame(seconds, seconds);
        if (report) {
            report->Observe();
        }
        // Advanced after the frame, so the first pass plays the script at time 0. Headless, 600
        // frames make 10 seconds however long they really take.
        elapsed += seconds;
        if (!options.headless) {
            PaceFrame(frameStart);
        }
    }
    // Codes set by a failed load or script are kept, and such runs skip the late screenshot.
    if (exitCode == 0) {
        exitCode = engine::Engine::ExitCode();
        // A run that ended before its last frame still leaves the screenshot asked for.
        if (!options.screenshot.empty() && engine::Display::ScreenshotsWritten() == 0) {
            // A request still waiting is drawn as it is rather than made twice.
            if (!engine::Display::HasPendingScreenshot()) {
                engine::Display::RequestScreenshot(options.screenshot);
            }
            engine::Engine::RenderNow();
        }
        // Still nothing written: the run fails with 1, whatever code the engine gave.
        if (!options.screenshot.empty() && engine::Display::ScreenshotsWritten() == 0) {
            exitCode = 1;
        }
    }
    // Written after failed runs too, provided the loop's set-up was reached.
    if (report) {
        if (const engine::Result<void> written = engine::Files::WriteAtomically(options.report, report->Text());
            !written) {
            std::fprintf(stderr, "bolt-brawl: cannot write the report: %s\n", written.Error().Message().c_str());
            // An earlier failure wins: 3 stays 3, and only 0 becomes 1.
            exitCode = exitCode == 0 ? 1 : exitCode;
        }
    }
    // SDL goes last, because the display is built on it.
    engine::Engine::Reset();
    engine::AudioDevice::Close();
    engine::Display::Close();
    SDL_Quit();
    return exitCode;
}

} // namespace app
