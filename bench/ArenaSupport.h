#pragma once
// The busy standard arena the game benchmarks share: the main scene with the
// autopilot at the wheel, the robot made to outlast the measurement, played
// from a fixed seed until the directors' caps are reached. Headless frames
// advance every clock by exactly 1/60 s, so the state reached is the same on
// every repetition; measuring a fixed number of frames from there keeps each
// repetition on the same frames.

#include "app/Autopilot.h"

#include <cstdint>

namespace bench {

// A fresh seeded run as `bolt-brawl --headless --autoplay` plays it: the Game
// scene loaded (its save in a new folder), the autopilot at the menus and in
// game after game (lives lost, the game-over screen and its ad, the next
// game). The display is closed first unless `closeDisplay` is false.
class AutoplayRun {
public:
    explicit AutoplayRun(std::uint64_t seed = 1, bool closeDisplay = true);
    ~AutoplayRun();
    AutoplayRun(const AutoplayRun&) = delete;
    AutoplayRun& operator=(const AutoplayRun&) = delete;

    // One frame of the game: the autopilot's input, then the engine.
    void Frame();
    const app::Autopilot& Autopilot() const { return _autopilot; }

private:
    app::Autopilot _autopilot;
    double _elapsed = 0.0;
};

class BusyArena {
public:
    // Played without a display unless one is open: the screens, the joystick
    // and the camera fit follow the window's size, so a benchmark that wants
    // the same game every time closes any display first (headless benchmarks
    // pass `closeDisplay`).
    explicit BusyArena(bool closeDisplay = true);
    ~BusyArena();
    BusyArena(const BusyArena&) = delete;
    BusyArena& operator=(const BusyArena&) = delete;

    // False when the directors never reached their caps.
    bool Ready() const { return _ready; }
    // One frame of the game: the autopilot's input, then the engine.
    void Frame() { _run.Frame(); }
    // Bots and weapons in play, bodies in the world, whether a game is on.
    int Bots() const;
    int Weapons() const;
    bool StillPlaying() const;

private:
    AutoplayRun _run;
    bool _ready = false;
};

} // namespace bench
