/*
 * Turns a text script into timed input for the running game. Parsing reads one step per line,
 * refuses the whole script at the first bad line and sorts the steps by time. Play is then called
 * before each frame with the run's time: it first moves the drags and stick deflections still
 * going on, then starts the steps that have come due. Touches, clicks and keys are sent complete
 * in one call, while drags and joystick lines stay in a gesture list until their duration has
 * passed. Events are built as SDL would deliver them, so the input layer needs no special case for
 * a script.
 */
#include "InputScript.h"

#include "engine/Core.h"
#include "engine/Display.h"
#include "engine/Host.h"
#include "engine/input/Input.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

namespace app {

namespace {

// Ids of the script's own touch device and game controller, far from real ones.
constexpr SDL_TouchID kScriptTouchDevice = 0x5C417;
constexpr SDL_JoystickID kScriptController = 0x5C4;
// A step is due once the run's time is within this of its time (summed frame times drift).
constexpr double kDueTolerance = 1e-6;

// The result is a view into `text`, so the caller's string must outlive it. The carriage return is
// stripped too, because lines are split at the newline alone and a file with Windows line ends
// leaves one behind.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Splits off the first word; `rest` keeps the remainder untouched (paths hold spaces).
std::string_view NextWord(std::string_view& rest) {
    rest = Trim(rest);
    const auto end = rest.find_first_of(" \t");
    const std::string_view word = rest.substr(0, end);
    // With "click UI/Main Menu/Play" the word is "click" and `rest` becomes "UI/Main Menu/Play",
    // the inner space kept. When no blank is left the whole text was the word and `rest` becomes
    // empty.
    rest = end == std::string_view::npos ? std::string_view() : Trim(rest.substr(end));
    return word;
}

// The whole word has to be a number: "12px" gives nothing, because from_chars stops before its
// end.
std::optional<double> Number(std::string_view word) {
    if (word.empty()) {
        return std::nullopt;
    }
    // from_chars reads plain decimals whatever the locale.
    double value = 0.0;
    const char* begin = word.data();
    // from_chars does not accept a leading plus sign, so it is skipped here to let "+1" through.
    if (*begin == '+') {
        ++begin;
    }
    // from_chars also reads words such as "inf" and "nan", which the isfinite test below turns
    // away. 1e39 fits a double but not a float, so the last test refuses it.
    const auto [end, error] = std::from_chars(begin, word.data() + word.size(), value);
    // Points and deflections become floats: a number beyond a float would turn into infinity.
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value) ||
        std::abs(value) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    return value;
}

// Reads exactly `count` numbers, or nothing.
std::optional<std::vector<double>> Numbers(std::string_view rest, std::size_t count) {
    // One word that is no number spoils the whole list, and so does a wrong count: for a count of
    // 2, "10 20" is read while "10 20 30" and "10 x" are not.
    std::vector<double> values;
    while (!Trim(rest).empty()) {
        const auto value = Number(NextWord(rest));
        if (!value) {
            return std::nullopt;
        }
        values.push_back(*value);
    }
    if (values.size() != count) {
        return std::nullopt;
    }
    return values;
}

// Synthetic touch, mouse, key and stick events leave through here. The virtual controller does
// not: its moves are set in SDL itself.
void Dispatch(const SDL_Event& event) {
    engine::PlatformEvents::Dispatch(event);
}

// Screen pixels (y up) to window points (y down), as the system would report them.
engine::Vector2 ScreenToWindow(engine::Vector2 point) {
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    if (SDL_Window* window = engine::Display::Window()) {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window, &w, &h);
        // The scale stays 1 without a window or with a zero size, which would otherwise divide by
        // zero. With a window of 640x360 points over 1280x720 pixels both scales are 0.5, and the
        // pixel (400, 100) becomes (200, 310).
        if (w > 0 && h > 0 && engine::Display::Width() > 0 && engine::Display::Height() > 0) {
            scaleX = static_cast<float>(w) / static_cast<float>(engine::Display::Width());
            scaleY = static_cast<float>(h) / static_cast<float>(engine::Display::Height());
        }
    }
    return {point.x * scaleX, (static_cast<float>(engine::Screen::Height()) - point.y) * scaleY};
}

// SDL gives finger positions as fractions of the window with y down, so on a 1280x720 screen the
// point (640, 180) is sent as (0.5, 0.75). The down, motion and up events of one touch must carry
// the same `finger`.
void Finger(Uint32 type, std::int64_t finger, engine::Vector2 point) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = kScriptTouchDevice;
    e.tfinger.fingerId = finger;
    e.tfinger.x = point.x / static_cast<float>(engine::Screen::Width());
    e.tfinger.y = 1.0f - point.y / static_cast<float>(engine::Screen::Height());
    e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
    Dispatch(e);
}

void Mouse(Uint32 type, engine::Vector2 point) {
    const engine::Vector2 window = ScreenToWindow(point);
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so only the member that belongs to the event type may be filled. SDL2
    // takes whole window coordinates, hence the rounding.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<Sint32>(std::lround(window.x));
        e.motion.y = static_cast<Sint32>(std::lround(window.y));
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(std::lround(window.x));
        e.button.y = static_cast<Sint32>(std::lround(window.y));
    }
    Dispatch(e);
}

void Key(Uint32 type, std::int32_t key) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    // The script names a key by its symbol; the scancode is looked up in the current keyboard
    // layout so that code reading either field sees the same key.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    Dispatch(e);
}

// Maps -1..1 to -32767..32767, the same reach both ways, so 0.5 becomes 16384. The clamp keeps the
// cast from overflowing a Sint16.
Sint16 AxisValue(float value) {
    return static_cast<Sint16>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

// The left stick as controller events, for runs without SDL's controller support.
void StickEvents(float x, float y) {
    const auto axis = [](Uint8 which, float value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = kScriptController;
        e.caxis.axis = which;
        e.caxis.value = AxisValue(value);
        Dispatch(e);
    };
    // Both axes are sent even when one is zero; otherwise an axis left over from an earlier
    // deflection would stay as it was.
    axis(SDL_CONTROLLER_AXIS_LEFTX, x);
    // The controller's y axis points down.
    axis(SDL_CONTROLLER_AXIS_LEFTY, -y);
}

// The screen point at the centre of the object at `path`: a UI object's
// rectangle through its canvas, any other object's position through the main camera.
std::optional<engine::Vector2> CentreOf(const std::string& path) {
    const engine::SceneObject* object = engine::FindObjectByPath(path);
    if (object == nullptr) {
        return std::nullopt;
    }
    // The path is resolved when the step starts, so it can name an object created after the script
    // was read, and the point is where the object is at that moment.
    if (const engine::RectTransform* rect = object->GetRectTransform()) {
        engine::Vector3 corners[4];
        rect->GetWorldCorners(corners);
        const engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
        // Inactive parents are searched as well, so the canvas, and with it the right camera, is
        // found even while it is switched off. Without a canvas the main camera is used.
        const auto* canvas = object->GetComponentInParent<engine::ui::Canvas>(engine::IncludeInactive::Yes);
        const engine::Camera* camera = canvas != nullptr ? canvas->EventCamera() : engine::Camera::Main();
        return engine::ui::WorldToScreenPoint(camera, centre);
    }
    return engine::ui::WorldToScreenPoint(engine::Camera::Main(), object->GetTransform().Position());
}

} // namespace

// Each line is cut down from the front: comment, time, command, then whatever the command takes.
// The first line that fails ends the parse with its number, counted from 1 with blank and comment
// lines included.
std::variant<InputScript, InputScript::Error> InputScript::Parse(std::string_view text) {
    InputScript script;
    std::istringstream lines{std::string(text)};
    std::string raw;
    int lineNumber = 0;
    while (std::getline(lines, raw)) {
        ++lineNumber;
        std::string_view line = raw;
        // A comment starts at a '#' that begins the line or follows a space.
        for (std::size_t i = 0; i < line.size(); ++i) {
            // A '#' inside a word is kept, so a path such as "UI/Slot#2" stays whole while "quit #
            // done" loses its ending.
            if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
                line = line.substr(0, i);
                break;
            }
        }
        std::string_view rest = Trim(line);
        if (rest.empty()) {
            continue;
        }
        const auto fail = [lineNumber](std::string message) { return Error{lineNumber, std::move(message)}; };
        Step step;
        step.line = lineNumber;
        const std::string_view timeWord = NextWord(rest);
        const auto time = Number(timeWord);
        if (!time || *time < 0.0) {
            return fail("expected a time in seconds, got '" + std::string(timeWord) + "'");
        }
        step.time = *time;
        const std::string command(NextWord(rest));
        if (command == "touch" || command == "click") {
            step.command = command == "touch" ? Command::Touch : Command::Click;
            if (rest.empty()) {
                return fail(command + " needs a screen point (x y) or the path of a UI object");
            }
            // Anything but exactly two numbers is kept whole as a path, spaces included, and is
            // looked up only when the step runs.
            if (const auto point = Numbers(rest, 2)) {
                step.x = static_cast<float>((*point)[0]);
                step.y = static_cast<float>((*point)[1]);
            } else {
                step.path = std::string(rest);
            }
        } else if (command == "drag") {
            const auto values = Numbers(rest, 5);
            // The duration must be above zero because Continue divides by it.
            if (!values || (*values)[4] <= 0.0) {
                return fail("drag needs x1 y1 x2 y2 and a duration in seconds above 0");
            }
            step.command = Command::Drag;
            step.x = static_cast<float>((*values)[0]);
            step.y = static_cast<float>((*values)[1]);
            step.toX = static_cast<float>((*values)[2]);
            step.toY = static_cast<float>((*values)[3]);
            step.seconds = (*values)[4];
        } else if (command == "key") {
            // The whole remainder is the name, so key names with a space, such as "Left Shift",
            // work.
            const std::string name(rest);
            const SDL_Keycode key = name.empty() ? SDLK_UNKNOWN : SDL_GetKeyFromName(name.c_str());
            if (key == SDLK_UNKNOWN) {
                return fail("unknown key '" + name + "' (SDL key names: Escape, Space, A, Left, …)");
            }
            step.command = Command::Key;
            step.key = key;
        } else if (command == "joystick") {
            const auto values = Numbers(rest, 3);
            if (!values || std::abs((*values)[0]) > 1.0 || std::abs((*values)[1]) > 1.0 ||
                (*values)[2] <= 0.0) {
                return fail("joystick needs x and y between -1 and 1 and a duration in seconds above 0");
            }
            step.command = Command::Joystick;
            // The deflection goes into the end-point fields, which Start hands to Stick; x and y
            // stay unused for this command.
            step.toX = static_cast<float>((*values)[0]);
            step.toY = static_cast<float>((*values)[1]);
            step.seconds = (*values)[2];
        } else if (command == "screenshot") {
            const std::string file(rest);
            // At least one character must stand before the ending: "a.png" passes, ".png" alone
            // does not.
            if (file.size() < 5 || file.substr(file.size() - 4) != ".png") {
                return fail("screenshot needs a file name ending in .png");
            }
            step.command = Command::Screenshot;
            step.file = file;
        } else if (command == "quit") {
            if (!rest.empty()) {
                return fail("quit takes nothing");
            }
            step.command = Command::Quit;
        } else {
            return fail("unknown command '" + command +
                        "' (touch, click, drag, key, joystick, screenshot or quit)");
        }
        script._steps.push_back(std::move(step));
    }
    // Lines may stand in any order, but Play walks them front to back and needs them sorted. The
    // stable sort keeps steps of equal time in the order they were written.
    std::stable_sort(script._steps.begin(), script._steps.end(),
                     [](const Step& a, const Step& b) { return a.time < b.time; });
    return script;
}

std::variant<InputScript, InputScript::Error> InputScript::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Error{0, "cannot read the file"};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

// Expects times that do not go backwards from call to call. At most one error is returned, and the
// steps behind it wait for the next call.
std::string InputScript::Play(double elapsedSeconds) {
    if (!_controllerPrepared) {
        // Done on the first call, before any step, so the controller has time to be noticed. The
        // flag is set ahead of the attempt, so plugging in is tried once.
        _controllerPrepared = true;
        const bool joystick = std::any_of(_steps.begin(), _steps.end(),
                                          [](const Step& step) { return step.command == Command::Joystick; });
        if (joystick && !PlugInController()) {
            return "no game controller can be made for the joystick lines";
        }
    }
    // Running gestures go before new steps on purpose: when one joystick line ends as the next
    // begins, the stick is centred first and then deflected. The other way round the centring
    // would wipe out the new deflection.
    for (auto it = _gestures.begin(); it != _gestures.end();) {
        // The end is counted from the frame the gesture really started in, not from the time in
        // the script, so a late start does not shorten it.
        const bool last = elapsedSeconds + kDueTolerance >= it->started + it->step.seconds;
        Continue(*it, elapsedSeconds, last);
        it = last ? _gestures.erase(it) : it + 1;
    }
    // Ten frames of 0.1 s add up to slightly less than 1.0, and the tolerance still makes a step
    // at 1.0 due. A break below leaves `_next` where it is, so the waiting step is tried again
    // next frame and later steps cannot overtake it.
    while (_next < _steps.size() && _steps[_next].time <= elapsedSeconds + kDueTolerance) {
        const Step& step = _steps[_next];
        // One screenshot a frame: a second one waits for the next frame.
        if (step.command == Command::Screenshot && engine::Display::HasPendingScreenshot()) {
            break;
        }
        // A controller plugged in is seen by the game a frame or two later; a
        // deflection before that would be lost.
        if (step.command == Command::Joystick && _controller != nullptr &&
            engine::Input::ControllerCount() == 0) {
            break;
        }
        // Advanced before the step starts, so a step that fails is not repeated by a later call.
        ++_next;
        if (std::string error = Start(step, elapsedSeconds); !error.empty()) {
            return "line " + std::to_string(step.line) + ": " + error;
        }
    }
    return {};
}

std::string InputScript::Start(const Step& step, double now) {
    engine::Vector2 point{step.x, step.y};
    if ((step.command == Command::Touch || step.command == Command::Click) && !step.path.empty()) {
        const auto centre = CentreOf(step.path);
        if (!centre) {
            return "no object at '" + step.path + "'";
        }
        point = *centre;
    }
    switch (step.command) {
    case Command::Touch: {
        // Each touch and drag takes a fresh finger id, which keeps a tap during a drag from being
        // taken for the dragging finger.
        const std::int64_t finger = _nextFinger++;
        Finger(SDL_FINGERDOWN, finger, point);
        Finger(SDL_FINGERUP, finger, point);
        break;
    }
    case Command::Click:
        Mouse(SDL_MOUSEMOTION, point);
        Mouse(SDL_MOUSEBUTTONDOWN, point);
        Mouse(SDL_MOUSEBUTTONUP, point);
        break;
    case Command::Drag: {
        // The gesture keeps its own copy of the step. Only the press is sent now; the first motion
        // comes with the next Play.
        Gesture gesture{step, now, _nextFinger++};
        Finger(SDL_FINGERDOWN, gesture.finger, point);
        _gestures.push_back(std::move(gesture));
        break;
    }
    case Command::Key:
        Key(SDL_KEYDOWN, step.key);
        Key(SDL_KEYUP, step.key);
        break;
    case Command::Joystick:
        // The stick holds its position by itself, so the gesture exists only to centre it when the
        // time is up.
        Stick(step.toX, step.toY);
        _gestures.push_back({step, now, 0});
        break;
    case Command::Screenshot:
        if (!engine::Display::RequestScreenshot(step.file)) {
            return "cannot take a screenshot into '" + step.file + "'";
        }
        break;
    case Command::Quit:
        engine::Engine::RequestQuit(0);
        break;
    }
    return {};
}

bool InputScript::PlugInController() {
    // Without SDL's controller support (tests) controller events alone make a
    // controller. With it only plugged-in controllers count, so the script plugs
    // in one of its own: a virtual game controller whose left stick SDL reports
    // like any other.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        // `_controller` stays null here, which tells Stick to send events and Play not to wait for
        // a controller.
        return true;
    }
    // A window without keyboard focus (every headless window) would have SDL
    // drop the controller's moves as background input.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Zeroed first, so that the fields not set below are empty. The axis and button counts cover
    // SDL's full controller range, which includes the two axes Stick moves.
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Input script controller";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    // A negative index means that attaching failed. The null it leads to is reported as failure,
    // and Play turns that into an error text.
    _controller = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
    return _controller != nullptr;
}

// Takes x right and y up in -1..1 and picks the route that PlugInController settled on. A virtual
// axis keeps its value until it is set again.
void InputScript::Stick(float x, float y) {
    if (_controller == nullptr) {
        StickEvents(x, y);
        return;
    }
    SDL_JoystickSetVirtualAxis(_controller, SDL_CONTROLLER_AXIS_LEFTX, AxisValue(x));
    // The controller's y axis points down.
    SDL_JoystickSetVirtualAxis(_controller, SDL_CONTROLLER_AXIS_LEFTY, AxisValue(-y));
}

void InputScript::Continue(Gesture& gesture, double now, bool last) {
    const Step& step = gesture.step;
    switch (step.command) {
    case Command::Drag: {
        // For a drag from x 200 to 260 over 0.5 s, 0.25 s after the start gives t = 0.5 and x =
        // 230.
        const double t = std::clamp((now - gesture.started) / step.seconds, 0.0, 1.0);
        const engine::Vector2 from{step.x, step.y};
        const engine::Vector2 to{step.toX, step.toY};
        // The last call goes to the end point exactly, since the tolerance can end a drag while t
        // is still just under 1. A frame longer than the drag sends this one motion and then the
        // release.
        const engine::Vector2 point = from + (to - from) * static_cast<float>(last ? 1.0 : t);
        Finger(SDL_FINGERMOTION, gesture.finger, point);
        if (last) {
            Finger(SDL_FINGERUP, gesture.finger, point);
        }
        break;
    }
    case Command::Joystick:
        if (last) {
            Stick(0.0f, 0.0f);
        }
        break;
    default:
        break;
    }
}

} // namespace app
