#pragma once
// The busy standard arena the game benchmarks share: the main scene with the
// autopilot at the wheel, the robot made to outlast the measurement, played
// from a fixed seed until the directors' caps are reached. Headless frames
// advance every clock by exactly 1/60 s, so the state reached is the same on
// every repetition; measuring a fixed number of frames from there keeps each
// repetition on the same frames.

#include "app/Autopilot.h"

namespace bench {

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
    void Frame();
    // Bots and weapons in play, bodies in the world, whether a game is on.
    int Bots() const;
    int Weapons() const;
    bool StillPlaying() const;

private:
    app::Autopilot _autopilot;
    double _elapsed = 0.0;
    bool _ready = false;
};

} // namespace bench
