#pragma once
// Timed input for runs without a player: touches, clicks, drags, keys and
// joystick deflections played into the input layer as if they came from the
// system, and screenshots taken on the way. Scenario tests and reviewers use
// it to drive the real game through its screens (`--input-script FILE`).
//
// One event per line, "<seconds> <command> <arguments>", seconds counted from
// the start of the run; '#' starts a comment. Screen points are pixels from
// the bottom-left of the window with y up; a UI object is named by its path
// and stands for the centre of its rectangle.
//
//   1.0  touch 640 360                  a finger taps the point
//   1.5  click UI/Canvas/Main Menu/Panel/Play   the mouse clicks the object's centre
//   2.0  drag 200 150 260 150 0.5       a finger drags from one point to another over 0.5 s
//   3.0  key Escape                     a key is pressed and released (SDL key names)
//   3.5  joystick 1 0 0.8               the game controller's left stick, x right and y up, for 0.8 s
//   4.0  screenshot shots/menu.png      the next frame is saved as PNG
//   5.0  quit                           the run ends

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct _SDL_Joystick;
typedef struct _SDL_Joystick SDL_Joystick;

namespace app {

class InputScript {
public:
    enum class Command { Touch, Click, Drag, Key, Joystick, Screenshot, Quit };

    struct Step {
        int line = 0;
        double time = 0.0;
        Command command = Command::Touch;
        // Touch and click: a UI path, or the point when the path is empty.
        std::string path;
        float x = 0.0f;
        float y = 0.0f;
        // Drag: the end point; joystick: the deflection in x and y.
        float toX = 0.0f;
        float toY = 0.0f;
        // Drag and joystick.
        double seconds = 0.0;
        std::int32_t key = 0;
        std::string file;
    };

    // A script that could not be read: the line (0 for the file itself) and why.
    struct Error {
        int line = 0;
        std::string message;
    };

    static std::variant<InputScript, Error> Parse(std::string_view text);
    static std::variant<InputScript, Error> Load(const std::filesystem::path& file);

    // Sends everything due by `elapsedSeconds` (the run's time before the frame
    // about to start) to the input layer. Returns an error text when a step
    // cannot be carried out (a UI path that names nothing), empty otherwise.
    std::string Play(double elapsedSeconds);

    const std::vector<Step>& Steps() const { return _steps; }
    // Every step has been sent and no drag or deflection is still going on.
    bool Finished() const { return _next >= _steps.size() && _gestures.empty(); }

private:
    struct Gesture {
        Step step;
        double started = 0.0;
        std::int64_t finger = 0;
    };

    std::string Start(const Step& step, double now);
    void Continue(Gesture& gesture, double now, bool last);
    // Plugs in the script's game controller where the game needs one plugged in.
    bool PlugInController();
    void Stick(float x, float y);

    std::vector<Step> _steps;
    std::size_t _next = 0;
    std::vector<Gesture> _gestures;
    std::int64_t _nextFinger = 1;
    // The script's own virtual game controller, plugged in when the script
    // starts if it has joystick lines; SDL closes it when it shuts down.
    SDL_Joystick* _controller = nullptr;
    bool _controllerPrepared = false;
};

} // namespace app
