#pragma once
// A simple player for unattended runs (`--autoplay`): it presses the menu
// buttons through the real UI (mouse clicks on the buttons' screen points) and
// steers the robot with a finger on the real on-screen joystick, so a headless
// run plays whole games one after another through the same code a person's
// input goes through.
//
// At the wheel it goes for a weapon while it has none, then for the bots
// (and for bolt coins that lie close), and keeps away from the wall blades,
// the wall saws, the corner spikes and the walls; when it has not got
// anywhere for a while it takes a short detour.
//
// It reads the game only to decide (the screen in front, the robot, the free
// weapons, the bots and the coins) and logs what it sees happen: each game it
// starts, each weapon the robot picks up, and each game's score and coins.
// A steady frame makes no heap allocation.

#include "engine/Handle.h"
#include "engine/Vector.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Component;
class SceneObject;
} // namespace engine

namespace app {

class Autopilot {
public:
    Autopilot();

    // Sends this frame's input; call before each frame with the run's time
    // (unscaled seconds since the start).
    void Step(double elapsedSeconds);

    int GamesStarted() const { return _gamesStarted; }
    int GamesOver() const { return _gamesOver; }
    int WeaponsPickedUp() const { return _weaponsPickedUp; }

private:
    bool CloseFullScreenAd();
    void PressButtons(double now);
    void Click(engine::Vector2 screenPoint);
    void Steer(double now);
    bool ChooseTarget(engine::Vector2 from, bool armed, engine::Vector2& target);
    engine::Vector2 Avoidance(engine::Vector2 from, bool armed) const;
    void GatherSpawned();
    void CollectHazards();
    void Touch(engine::Vector2 screenPoint);
    void Lift();
    void Observe();
    // A piece of a log line: a text or a number's digits.
    struct Piece {
        Piece() = default;
        Piece(const char* words) : text(words) {}
        std::string_view text;
        char digits[12] = {};
        std::uint8_t length = 0;
    };
    static Piece Number(int value);
    void Say(std::initializer_list<Piece> pieces);

    int _screen = -1;
    double _screenSince = 0.0;
    double _lastClick = -1.0;
    bool _mouseDown = false;
    engine::Vector2 _mouseAt;
    int _clicksOnScreen = 0;

    bool _fingerDown = false;
    // Screen pixels, y up.
    engine::Vector2 _fingerAt;
    engine::Vector2 _detour;
    double _detourUntil = 0.0;
    engine::Vector2 _progressFrom;
    double _progressSince = 0.0;

    std::vector<engine::Vector2> _hazards;
    bool _hazardsCollected = false;
    // Kept room for the tag look-ups behind _hazards.
    std::vector<engine::SceneObject*> _tagged;
    std::vector<engine::Component*> _weapons;
    std::vector<engine::Component*> _coins;
    std::vector<engine::Component*> _bots;

    bool _wasArmed = false;
    bool _wasPlaying = false;
    int _gamesStarted = 0;
    int _gamesOver = 0;
    int _weaponsPickedUp = 0;
    std::uint32_t _turns = 0;
    // Room made once for the longest line.
    std::string _line;
};

} // namespace app
