// bolt-brawl: the game. See --help for the command line.

#include "App.h"

#include "engine/Application.h"

#include <CLI/CLI.hpp>

#include <malloc.h>

int main(int argc, char** argv) {
    // Pictures and sprite pixels of a few hundred kilobytes and more come and
    // go as screens change. glibc raises its bar for giving such blocks their
    // own pages once the first one is freed, and from then on keeps them in
    // the heap, whose top never comes down past the pieces still in use: a
    // windowed run would hold up to 10 MB more, depending on the order
    // things were freed in. A fixed bar keeps them apart and gives them back.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    app::Options options;
    CLI::App cli{"Bolt Brawl: steer your robot, grab a weapon, wreck the bots."};
    cli.set_version_flag("--version", engine::Application::Version());
    cli.add_flag("--headless", options.headless, "Run without a window (offscreen video, no sound device needed)");
    cli.add_option("--frames", options.frames, "Stop after this many frames")->check(CLI::PositiveNumber);
    cli.add_option("--seed", options.seed, "Seed the random generator so the run repeats exactly");
    cli.add_option("--data-dir", options.dataDir, "Folder for the save and log files (default: $XDG_DATA_HOME/bolt-brawl)");
    cli.add_option("--screenshot", options.screenshot, "Save the last frame as this PNG file");
    cli.add_option("--scene", options.scene, "Start in this scene instead of the loading scene");
    cli.add_option("--assets", options.assets, "Folder of the game's data (default: found next to the executable)");
    cli.add_option("--width", options.width, "Window width in pixels")->check(CLI::Range(160, 8192));
    cli.add_option("--height", options.height, "Window height in pixels")->check(CLI::Range(120, 8192));
    cli.add_option("--input-script", options.inputScript,
                   "Play timed touches, clicks, drags, keys, joystick moves and screenshots from this file")
        ->check(CLI::ExistingFile);
    cli.add_flag("--debug-overlay", options.debugOverlay, "Show the debug panel and its log console");
    cli.add_flag("--gizmos", options.gizmos,
                 "Draw the designers' wire shapes over the game: arena bounds, bot entrances, waypoints, camera bounds");
    cli.add_flag("--autoplay", options.autoplay,
                 "Let a simple autopilot play: it presses the menu buttons and steers with the joystick");
    cli.add_option("--report", options.report,
                   "When the run ends, write what happened in each game (score, time, patterns, bands ...) "
                   "to this JSON file");
    CLI11_PARSE(cli, argc, argv);
    return app::Run(options);
}
