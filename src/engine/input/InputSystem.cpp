/*
 * Turns SDL's event stream into one stable input state per frame. Queue collects events as they
 * arrive; Run first clears the last frame's one-frame flags, then passes each event to Apply,
 * oldest first. Apply either changes the state or returns false, and Run then carries the event
 * over to the next frame. The _changed and _blocked lists decide this: a channel that already
 * changed this frame blocks its later events, so their order survives. Touches live in two
 * parallel vectors that must grow and shrink together.
 */
#include "engine/input/internal/InputSystem.h"

#include "engine/Display.h"
#include "engine/Host.h"
#include "engine/Log.h"
#include "engine/MathUtil.h"

#include <algorithm>
#include <cassert>

namespace engine::input {

namespace {
// SDL numbers the middle button before the right one, so its values cannot serve as indexes into
// the three-element mouse arrays. Other buttons give -1, and Apply drops them.
int MouseButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

bool Contains(const std::vector<std::int32_t>& keys, std::int32_t key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// A finished touch stays listed until the next BeginFrame, so searches for a live touch have to
// skip it.
bool Finished(const Input::Touch& touch) {
    return touch.phase == Input::TouchPhase::Ended || touch.phase == Input::TouchPhase::Cancelled;
}

void ResetListener() {
    InputSystem::Get().Reset();
}
} // namespace

InputSystem& InputSystem::Get() {
    static InputSystem system;
    return system;
}

void InputSystem::Install() {
    if (_installed) {
        return;
    }
    // Reset leaves this flag and the subscription alone, so a later Install does not subscribe a
    // second time.
    _installed = true;
    // We make the mouse a touch ourselves; SDL's synthesis either way would
    // count one press twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Without video, controller support stays off, and FindController then builds controllers from
    // events alone.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        // Controllers already plugged in arrive as device-added events.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            Log::Warning(std::string("input: no game controller support: ") + SDL_GetError());
        }
    }
    _subscription = PlatformEvents::Subscribe([this](const SDL_Event& event) { Queue(event); });
    Engine::AddSystem(SystemPhase::EarlyFrame, 0, this);
    Engine::AddResetListener(&ResetListener);
}

void InputSystem::Reset() {
    _pending.clear();
    _carried.clear();
    _work.clear();
    _changed.clear();
    _blocked.clear();
    _touches.clear();
    _touchSources.clear();
    _multiTouch = true;
    _mouseActsAsTouch = true;
    _mousePosition = {};
    _mouseHeld = {};
    _mouseDown = {};
    _mouseUp = {};
    _scrollDelta = {};
    _keysHeld.clear();
    _keysDown.clear();
    _keysUp.clear();
    // Controllers with an SDL handle stay, because SDL announces a device when it appears and
    // would not do so again for one still plugged in. Only their buttons are cleared; the axes
    // keep their last reported values.
    std::erase_if(_controllers, [](const Controller& c) { return c.handle == nullptr; });
    for (Controller& c : _controllers) {
        c.held = {};
        c.down = {};
        c.up = {};
    }
    _deadZone = 0.2f;
    Screen::SetSizeOverride(0, 0);
}

void InputSystem::Queue(const SDL_Event& event) {
    _pending.push_back(event);
}

void InputSystem::Run(SystemPhase) {
    BeginFrame();
    // _work is empty here, so the swap also empties _carried, ready for what this frame holds
    // back. Carried events go ahead of the new ones because they are older. If a key's down and up
    // arrive together, the down applies now and the up is the first event of the next frame.
    _work.swap(_carried);
    _work.insert(_work.end(), _pending.begin(), _pending.end());
    _pending.clear();
    _changed.clear();
    _blocked.clear();
    for (const SDL_Event& event : _work) {
        if (!Apply(event)) {
            _carried.push_back(event);
        }
    }
    _work.clear();
}

void InputSystem::BeginFrame() {
    // Walking backwards keeps the indexes still to be visited valid after an erase. Both vectors
    // lose the same index, or touches would be paired with the wrong fingers.
    for (std::size_t i = _touches.size(); i-- > 0;) {
        if (Finished(_touches[i])) {
            _touches.erase(_touches.begin() + static_cast<std::ptrdiff_t>(i));
            _touchSources.erase(_touchSources.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (Input::Touch& touch : _touches) {
        touch.phase = Input::TouchPhase::Stationary;
        touch.deltaPosition = {};
    }
    _mouseDown = {};
    _mouseUp = {};
    _scrollDelta = {};
    _keysDown.clear();
    _keysUp.clear();
    for (Controller& c : _controllers) {
        c.down = {};
        c.up = {};
    }
}

bool InputSystem::Blocked(const Channel& channel) const {
    return std::find(_blocked.begin(), _blocked.end(), channel) != _blocked.end();
}

// Call this only once the event is known to change something, and apply the change right after it
// returns true. A redundant event that got this far would use up the channel's one change for the
// frame.
bool InputSystem::ApplyTransition(const Channel& channel) {
    if (std::find(_changed.begin(), _changed.end(), channel) != _changed.end()) {
        // Second change of the same thing this frame: it waits, and so does
        // everything after it on the same channel, keeping their order.
        _blocked.push_back(channel);
        return false;
    }
    _changed.push_back(channel);
    return true;
}

// Where a channel is used, Blocked is asked before the event is compared with the current state.
// Take down, up, down for one key in one frame: the first down applies and the up waits. The
// second down would look like no change and be lost if it were not found blocked first.
bool InputSystem::Apply(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (event.key.repeat != 0) {
            return true;
        }
        const std::int32_t key = event.key.keysym.sym;
        const Channel channel{Channel::Kind::Key, key, 0};
        if (Blocked(channel)) {
            return false;
        }
        const bool down = event.type == SDL_KEYDOWN;
        if (down == Contains(_keysHeld, key)) {
            return true; // no change (a lost event); nothing to report
        }
        if (!ApplyTransition(channel)) {
            return false;
        }
        ApplyKey(event.key);
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int button = MouseButtonIndex(event.button.button);
        if (event.button.which == SDL_TOUCH_MOUSEID || button < 0) {
            return true;
        }
        const Channel channel{Channel::Kind::MouseButton, button, 0};
        if (Blocked(channel)) {
            return false;
        }
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        if (down == _mouseHeld[button]) {
            return true;
        }
        // A finished touch still fills the list, and starting the mouse's touch now would show two
        // touches with multi-touch off. Blocking the channel makes a release that follows wait
        // behind its press.
        if (down && button == 0 && _mouseActsAsTouch && !_multiTouch && !_touches.empty() &&
            std::all_of(_touches.begin(), _touches.end(), Finished)) {
            // The only finger lifted this frame; the mouse's touch starts next frame.
            _blocked.push_back(channel);
            return false;
        }
        if (!ApplyTransition(channel)) {
            return false;
        }
        ApplyMouseButton(event.button);
        return true;
    }
    // Motion has no channel and never waits: all movements of a frame apply at once and add up.
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
            ApplyMouseMotion(event.motion);
        }
        return true;
    case SDL_MOUSEWHEEL:
        if (event.wheel.which != SDL_TOUCH_MOUSEID) {
            // For a flipped wheel SDL reports the opposite sign, and the factor turns it back.
            // Several wheel events in a frame are summed.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            _scrollDelta += Vector2(event.wheel.preciseX, event.wheel.preciseY) * flip;
        }
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        return ApplyFinger(event.tfinger);
    }
    case SDL_WINDOWEVENT:
        // The finger or button may be released where this window gets no event, which would leave
        // a touch down for good.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            CancelAllTouches();
        }
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        // The controller's instance and the button together form the channel, so two buttons, or
        // the same button on two controllers, can change in one frame.
        const Channel channel{Channel::Kind::ControllerButton, event.cbutton.which, event.cbutton.button};
        if (Blocked(channel)) {
            return false;
        }
        Controller* c = FindController(event.cbutton.which, true);
        if (c == nullptr || event.cbutton.button >= SDL_CONTROLLER_BUTTON_MAX) {
            return true;
        }
        const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        if (c->held[event.cbutton.button] == down) {
            return true;
        }
        if (!ApplyTransition(channel)) {
            return false;
        }
        ApplyController(event);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
        ApplyController(event);
        return true;
    default:
        return true;
    }
}

// Apply has checked that the key really changes, so a code is never in _keysHeld twice.
void InputSystem::ApplyKey(const SDL_KeyboardEvent& key) {
    const std::int32_t code = key.keysym.sym;
    if (key.type == SDL_KEYDOWN) {
        _keysHeld.push_back(code);
        _keysDown.push_back(code);
    } else {
        std::erase(_keysHeld, code);
        _keysUp.push_back(code);
    }
}

void InputSystem::ApplyMouseButton(const SDL_MouseButtonEvent& button) {
    const int index = MouseButtonIndex(button.button);
    const bool down = button.type == SDL_MOUSEBUTTONDOWN;
    _mousePosition = WindowToScreen(static_cast<float>(button.x), static_cast<float>(button.y));
    _mouseHeld[index] = down;
    (down ? _mouseDown : _mouseUp)[index] = true;
    if (index != 0) {
        return;
    }
    const int touch = FindMouseTouch();
    // When a finger holds the only allowed touch, the button still counts as held but starts no
    // touch.
    if (down && touch < 0 && _mouseActsAsTouch && CanStartTouch()) {
        StartTouch(_mousePosition, true, {});
    } else if (!down && touch >= 0) {
        // Moving first puts the last stretch of the drag into the final delta; EndTouch then
        // replaces the phase.
        MoveTouch(touch, _mousePosition);
        EndTouch(touch, Input::TouchPhase::Ended);
    }
}

void InputSystem::ApplyMouseMotion(const SDL_MouseMotionEvent& motion) {
    _mousePosition = WindowToScreen(static_cast<float>(motion.x), static_cast<float>(motion.y));
    const int touch = FindMouseTouch();
    if (touch >= 0) {
        MoveTouch(touch, _mousePosition);
    }
}

bool InputSystem::ApplyFinger(const SDL_TouchFingerEvent& finger) {
    if (finger.touchId == SDL_MOUSE_TOUCHID) {
        return true;
    }
    const Channel channel{Channel::Kind::Finger, finger.touchId, finger.fingerId};
    // Finger motion waits as well: if a finger's new press is held back, its later motion would
    // find no touch and be lost.
    if (Blocked(channel)) {
        return false;
    }
    // SDL gives finger positions as 0..1 from the top left. At 1280×720, (0.25, 0.25) becomes x =
    // 320 and y = 0.75 * 720 = 540.
    const Vector2 position{finger.x * static_cast<float>(Screen::Width()),
                           (1.0f - finger.y) * static_cast<float>(Screen::Height())};
    const int index = FindTouch(finger.touchId, finger.fingerId);
    switch (finger.type) {
    case SDL_FINGERDOWN:
        if (index >= 0) {
            return true;
        }
        if (!_multiTouch && !_touches.empty()) {
            if (std::all_of(_touches.begin(), _touches.end(), Finished)) {
                _blocked.push_back(channel); // the only touch ended this frame; start next frame
                return false;
            }
            return true; // another finger holds the only touch: this one is ignored
        }
        if (!ApplyTransition(channel)) {
            return false;
        }
        StartTouch(position, false, {finger.touchId, finger.fingerId});
        return true;
    case SDL_FINGERMOTION:
        if (index >= 0) {
            MoveTouch(index, position);
        }
        return true;
    default: // SDL_FINGERUP
        // No live touch belongs to this finger: it was ignored when it went down, or its touch was
        // cancelled.
        if (index < 0) {
            return true;
        }
        if (!ApplyTransition(channel)) {
            return false;
        }
        MoveTouch(index, position);
        EndTouch(index, Input::TouchPhase::Ended);
        return true;
    }
}

// The result points into _controllers and is good only until a controller is added or removed.
InputSystem::Controller* InputSystem::FindController(SDL_JoystickID instance, bool create) {
    for (Controller& c : _controllers) {
        if (c.instance == instance) {
            return &c;
        }
    }
    // Without SDL's controller support (tests) events alone make a controller;
    // with it, events of an unplugged controller are dropped.
    if (!create || SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
        return nullptr;
    }
    Controller& c = _controllers.emplace_back();
    c.instance = instance;
    return &c;
}

void InputSystem::ApplyController(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        // For an added device, `which` is a device index; for a removed one it is the instance id.
        // The id therefore has to be read from the opened controller.
        SDL_GameController* handle = SDL_GameControllerOpen(event.cdevice.which);
        if (handle == nullptr) {
            return;
        }
        const SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
        if (FindController(instance, false) != nullptr) {
            SDL_GameControllerClose(handle); // already open: SDL counts opens
            return;
        }
        Controller& c = _controllers.emplace_back();
        c.handle = handle;
        c.instance = instance;
        return;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
        std::erase_if(_controllers, [&](Controller& c) {
            if (c.instance != event.cdevice.which) {
                return false;
            }
            if (c.handle != nullptr) {
                SDL_GameControllerClose(c.handle);
            }
            return true;
        });
        return;
    case SDL_CONTROLLERAXISMOTION:
        if (Controller* c = FindController(event.caxis.which, true);
            c != nullptr && event.caxis.axis < SDL_CONTROLLER_AXIS_MAX) {
            // The raw range is -32768..32767, so full negative travel comes out slightly below -1
            // and needs the clamp.
            c->axes[event.caxis.axis] =
                Mathf::Clamp(static_cast<float>(event.caxis.value) / 32767.0f, -1.0f, 1.0f);
        }
        return;
    default: { // button down or up, already checked by Apply
        // Apply has just found this controller and checked the button's range, so neither is
        // tested again.
        Controller* c = FindController(event.cbutton.which, true);
        const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        c->held[event.cbutton.button] = down;
        (down ? c->down : c->up)[event.cbutton.button] = true;
        return;
    }
    }
}

void InputSystem::CancelAllTouches() {
    for (std::size_t i = 0; i < _touches.size(); ++i) {
        if (!Finished(_touches[i])) {
            EndTouch(static_cast<int>(i), Input::TouchPhase::Cancelled);
        }
    }
}

// Turning multi-touch off keeps the oldest live touch and cancels the others. They stay listed as
// Cancelled until the next BeginFrame, so readers can see them end.
void InputSystem::SetMultiTouchEnabled(bool enabled) {
    _multiTouch = enabled;
    if (enabled) {
        return;
    }
    bool kept = false;
    for (std::size_t i = 0; i < _touches.size(); ++i) {
        if (Finished(_touches[i])) {
            continue;
        }
        if (kept) {
            EndTouch(static_cast<int>(i), Input::TouchPhase::Cancelled);
        }
        kept = true;
    }
}

// Turning this on while the button is already held starts no touch; that takes a new press.
void InputSystem::SetMouseActsAsTouch(bool enabled) {
    _mouseActsAsTouch = enabled;
    const int touch = FindMouseTouch();
    if (!enabled && touch >= 0) {
        EndTouch(touch, Input::TouchPhase::Cancelled);
    }
}

bool InputSystem::KeyHeld(std::int32_t key) const {
    return Contains(_keysHeld, key);
}
bool InputSystem::KeyDown(std::int32_t key) const {
    return Contains(_keysDown, key);
}
bool InputSystem::KeyUp(std::int32_t key) const {
    return Contains(_keysUp, key);
}

bool InputSystem::Rumble(float strength, float seconds) {
    for (Controller& c : _controllers) {
        if (c.handle == nullptr) {
            continue;
        }
        // Both values are clamped before the casts, since converting a float outside the integer's
        // range is undefined. A strength of 0.5 gives 32767, and 0.25 seconds gives 250 ms. The
        // first controller with a handle decides the result; later ones are not tried.
        const auto amplitude = static_cast<Uint16>(Mathf::Clamp01(strength) * 65535.0f);
        const auto milliseconds = static_cast<Uint32>(std::clamp(seconds, 0.0f, 60.0f) * 1000.0f);
        return SDL_GameControllerRumble(c.handle, amplitude, amplitude, milliseconds) == 0;
    }
    return false;
}

// Picks the smallest free number. Finished touches still listed count as used, so an id is not
// given to a new finger in the frame its old one ends. With 0 and 1 down, once 0 has lifted and
// left the list, the next finger gets 0.
int InputSystem::NewFingerId() const {
    for (int id = 0;; ++id) {
        const bool used = std::any_of(_touches.begin(), _touches.end(),
                                      [id](const Input::Touch& t) { return t.fingerId == id; });
        if (!used) {
            return id;
        }
    }
}

int InputSystem::FindTouch(SDL_TouchID device, SDL_FingerID finger) const {
    for (std::size_t i = 0; i < _touches.size(); ++i) {
        // Mouse touches are skipped because their source is just zeros, which could equal a real
        // device and finger.
        if (!_touches[i].fromMouse && !Finished(_touches[i]) && _touchSources[i].device == device &&
            _touchSources[i].finger == finger) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int InputSystem::FindMouseTouch() const {
    for (std::size_t i = 0; i < _touches.size(); ++i) {
        if (_touches[i].fromMouse && !Finished(_touches[i])) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Also true for an empty list, as all_of holds when there is nothing to test.
bool InputSystem::CanStartTouch() const {
    return _multiTouch || std::all_of(_touches.begin(), _touches.end(), Finished);
}

Vector2 InputSystem::WindowToScreen(float x, float y) const {
    // Mouse events come in window points; the screen is the drawable's pixels.
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    // With no window, or a size of zero, the scale stays 1 and nothing is divided by zero.
    if (SDL_Window* window = Display::Window()) {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0 && Display::Width() > 0 && Display::Height() > 0) {
            scaleX = static_cast<float>(Display::Width()) / static_cast<float>(w);
            scaleY = static_cast<float>(Display::Height()) / static_cast<float>(h);
        }
    }
    // For a 640×360 window with a 1280×720 drawable both scales are 2, so the point (100, 50)
    // becomes (200, 720 - 100) = (200, 620).
    return {x * scaleX, static_cast<float>(Screen::Height()) - y * scaleY};
}

// Touches are appended, which keeps the list in the order they began. The source must be pushed
// with the touch to keep both vectors the same length.
void InputSystem::StartTouch(Vector2 position, bool fromMouse, FingerTouch source) {
    Input::Touch touch;
    touch.fingerId = NewFingerId();
    touch.position = position;
    touch.phase = Input::TouchPhase::Began;
    touch.fromMouse = fromMouse;
    _touches.push_back(touch);
    _touchSources.push_back(source);
}

void InputSystem::MoveTouch(int index, Vector2 position) {
    Input::Touch& touch = _touches[static_cast<std::size_t>(index)];
    // Deltas add up over a frame: moves of 3 and then 4 pixels report 7.
    touch.deltaPosition += position - touch.position;
    touch.position = position;
    // A touch that began this frame stays Began even if it moves. One that moves and returns
    // within a frame stays Moved with a zero delta.
    if (touch.phase == Input::TouchPhase::Stationary && touch.deltaPosition != Vector2::Zero()) {
        touch.phase = Input::TouchPhase::Moved;
    }
}

// Only the phase changes; the entry remains until the next BeginFrame, so indexes stay valid for
// callers looping over the touches.
void InputSystem::EndTouch(int index, Input::TouchPhase phase) {
    assert(phase == Input::TouchPhase::Ended || phase == Input::TouchPhase::Cancelled);
    _touches[static_cast<std::size_t>(index)].phase = phase;
}

} // namespace engine::input
