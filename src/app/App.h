#pragma once
// The game executable: window or headless set-up, the frame loop and a clean exit.

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    std::optional<std::uint64_t> frames;
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    std::string screenshot;
    std::string scene = "Loading";
    std::string assets;
    int width = 1280;
    int height = 720;
    // Timed input played into the run (see InputScript.h).
    std::string inputScript;
    // Draws the debug panel and its console.
    bool debugOverlay = false;
    // Draws the designers' wire shapes over the game (see GizmoDrawings.h).
    bool gizmos = false;
    // The autopilot plays (see Autopilot.h).
    bool autoplay = false;
    // Where to write the run report when the run ends (see RunReport.h).
    std::string report;
};

// Runs the game until the window closes, the game quits or the frame limit is
// reached; returns the process exit code.
int Run(const Options& options);

} // namespace app
