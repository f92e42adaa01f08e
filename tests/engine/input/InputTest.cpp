// Touches, mouse, keys and controllers from synthetic SDL events, frame by frame.

#include "support/EngineFixture.h"

#include "engine/Display.h"
#include "engine/Host.h"
#include "engine/input/Input.h"

#include <SDL.h>

using namespace engine;
using Input::TouchPhase;

namespace {

// Synthetic SDL events go straight into PlatformEvents::Dispatch, and the tests read the resulting
// state back through Input. The usual order is to dispatch, run Frames, then query, because
// presses, releases and touch phases are reported per frame. Several events dispatched before one
// Frames call therefore count as happening within that frame. The fixture's helpers build finger,
// mouse and key events, while controller and focus events are built inside their own tests.
// Incoming y runs down from the top and reported y runs up from the bottom, so the expected
// positions are flipped.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

class InputTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Fixes the size that finger fractions are scaled by and y is flipped against; the pixel
        // positions expected below hold only for 800 by 600.
        Screen::SetSizeOverride(kWidth, kHeight);
    }

    // Finger positions are fractions of the window from its top-left.
    static void Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
        SDL_Event e{};
        e.type = type;
        // The default device 1 stands for an ordinary touch screen. Passing SDL_MOUSE_TOUCHID
        // instead marks a finger event that SDL made from the mouse.
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        PlatformEvents::Dispatch(e);
    }
    // Mouse positions are window pixels from the top-left.
    static void MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        // SDL_TOUCH_MOUSEID here marks a press that SDL made from a touch; the default 0 counts as
        // a real mouse.
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        PlatformEvents::Dispatch(e);
    }
    static void MouseMove(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        PlatformEvents::Dispatch(e);
    }
    static void Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        // Non-zero marks the auto-repeat of a key already held, which must not count as a new
        // press.
        e.key.repeat = repeat;
        PlatformEvents::Dispatch(e);
    }
};

TEST_F(InputTest, FingerGoesThroughEveryPhaseInScreenPixels) {
    Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // A quarter from the top-left of an 800×600 window, with y up.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(200, 450));
    EXPECT_FALSE(Input::GetTouch(0).fromMouse);

    // With no event for the finger, a frame turns Began into Stationary.
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    Finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f);
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Only x changed: (0.5 - 0.25) × 800 = 200 pixels since the frame before.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(200, 0));

    Finger(SDL_FINGERUP, 7, 0.5f, 0.25f);
    Frames(1);
    // A lifted finger stays in the list for one frame as Ended, so the release can be seen, and is
    // dropped by the next frame.
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    Frames(1);
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, TapWithinOneFrameIsSeenDownThenUp) {
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    // Both events arrive before any frame runs. The release is held over to the second frame,
    // otherwise the tap would be lost or its Began never seen.
    Finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, FingersGetSmallIdsThatStayWithThem) {
    Finger(SDL_FINGERDOWN, 1001, 0.1f, 0.1f);
    Finger(SDL_FINGERDOWN, 2002, 0.9f, 0.9f);
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    Finger(SDL_FINGERUP, 1001, 0.1f, 0.1f);
    // The first frame reports finger 1001 as Ended, the second drops it and frees its id 0.
    Frames(2);
    Finger(SDL_FINGERDOWN, 3003, 0.5f, 0.5f);
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 2);
    // The list runs from the oldest touch to the newest, so after a lift the index and the id
    // differ: index 0 is finger 2002 with id 1. Code that follows a finger must compare fingerId,
    // not the index.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0); // the freed id is reused
}

TEST_F(InputTest, LeftMouseButtonIsOneTouchAndSynthesisedEventsAreIgnored) {
    MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100);
    // What SDL would synthesise from the same press, either way round.
    Finger(SDL_FINGERDOWN, 0, 0.125f, 0.1667f, SDL_MOUSE_TOUCHID);
    // Both copies carry SDL's marker ids and lie on the real press: 0.125 × 800 = 100 and 0.1667 ×
    // 600 is about 100. If either got through, the count below could be 2 or the touch would not
    // be fromMouse.
    MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_TRUE(Input::GetTouch(0).fromMouse);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // y is flipped: 600 - 100 = 500.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 500));
    EXPECT_TRUE(Input::GetMouseButtonDown(Input::MouseButton::Left));
    EXPECT_TRUE(Input::GetMouseButton(Input::MouseButton::Left));

    MouseMove(150, 100);
    Frames(1);
    // The button is still held, but GetMouseButtonDown is true only in the frame of the press.
    EXPECT_FALSE(Input::GetMouseButtonDown(Input::MouseButton::Left));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::MousePosition(), Vector2(150, 500));

    MouseButton(SDL_MOUSEBUTTONUP, 150, 100);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(Input::MouseButton::Left));
    EXPECT_FALSE(Input::GetMouseButton(Input::MouseButton::Left));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    // The right button is a mouse button only.
    MouseButton(SDL_MOUSEBUTTONDOWN, 150, 100, SDL_BUTTON_RIGHT);
    // The left button's Ended touch is gone by now, so a count of 0 speaks for the right button
    // alone. The press is one frame old, hence the check for held and not for down.
    Frames(2);
    EXPECT_TRUE(Input::GetMouseButton(Input::MouseButton::Right));
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, MouseNeedNotActAsTouch) {
    Input::SetMouseActsAsTouch(false);
    MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(Input::MouseButton::Left));
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, WithMultiTouchOffOnlyTheFirstFingerCounts) {
    Input::SetMultiTouchEnabled(false);
    Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f);
    Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f);
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    // This is the first finger: 0.1 × 800 = 80 and 600 - 0.1 × 600 = 540.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(80, 540));

    // The ignored finger stays ignored after the first lifts.
    Finger(SDL_FINGERUP, 1, 0.1f, 0.1f);
    // The motion of finger 2 comes while no other touch is taking its place, and still must not
    // start a touch halfway through its press.
    Finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f);
    Frames(2);
    EXPECT_EQ(Input::TouchCount(), 0);

    // A mouse press is a touch too, so it is not a second one.
    Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
    MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10);
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_FALSE(Input::GetTouch(0).fromMouse);

    // Switching it off while two fingers are down cancels the later one.
    Input::SetMultiTouchEnabled(true);
    Finger(SDL_FINGERDOWN, 4, 0.2f, 0.2f);
    Frames(1);
    // These are fingers 3 and 4. The mouse button is still held from above, but a press ignored
    // once is not taken up when multi-touch comes back on.
    ASSERT_EQ(Input::TouchCount(), 2);
    Input::SetMultiTouchEnabled(false);
    // No frame has run since the switch, so the cancel shows at once; the next frame removes the
    // touch and leaves finger 3.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Cancelled);
    Frames(1);
    EXPECT_EQ(Input::TouchCount(), 1);
}

TEST_F(InputTest, KeysGoDownAndUpOncePerFrame) {
    Key(SDL_KEYDOWN, SDLK_SPACE);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(SDLK_SPACE));
    // A key can be asked for by SDL key code or by name, and both reach the same state.
    EXPECT_TRUE(Input::GetKey("Space"));
    EXPECT_TRUE(Input::AnyKeyDown());

    Key(SDL_KEYDOWN, SDLK_SPACE, 1); // auto-repeat is not a new press
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(SDLK_SPACE));
    EXPECT_TRUE(Input::GetKey(SDLK_SPACE));

    Key(SDL_KEYUP, SDLK_SPACE);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp("Space"));
    EXPECT_FALSE(Input::GetKey(SDLK_SPACE));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyUp(SDLK_SPACE));

    // Pressed and released between two frames: down now, up next frame.
    Key(SDL_KEYDOWN, SDLK_a);
    Key(SDL_KEYUP, SDLK_a);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown("A"));
    EXPECT_FALSE(Input::GetKeyUp(SDLK_a));
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(SDLK_a));
    // An unknown name reads as a key that is not held.
    EXPECT_FALSE(Input::GetKey("no such key"));
}

TEST_F(InputTest, BackIsEscapeOrTheAcBackKey) {
    const struct {
        SDL_Keycode key;
        bool back;
    } cases[] = {{SDLK_ESCAPE, true}, {SDLK_AC_BACK, true}, {SDLK_BACKSPACE, false}};
    for (const auto& c : cases) {
        Key(SDL_KEYDOWN, c.key);
        Frames(1);
        EXPECT_EQ(Input::BackPressed(), c.back) << SDL_GetKeyName(c.key);
        // The key is still down here, so this tells a press from a held key.
        Frames(1);
        EXPECT_FALSE(Input::BackPressed()) << "only on the frame it goes down";
        // Releases the key so that the next case starts with none held.
        Key(SDL_KEYUP, c.key);
        Frames(1);
    }
}

TEST_F(InputTest, ControllerStickHasARadialDeadZone) {
    auto axis = [](Uint8 which, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        // No device-added event is sent for controller 5; its first axis event is enough for it to
        // be counted.
        e.caxis.which = 5;
        e.caxis.axis = which;
        e.caxis.value = value;
        PlatformEvents::Dispatch(e);
    };
    axis(SDL_CONTROLLER_AXIS_LEFTX, 3000); // about 0.09: inside the dead zone
    Frames(1);
    ASSERT_EQ(Input::ControllerCount(), 1);
    EXPECT_EQ(Input::ControllerLeftStick(), Vector2::Zero());

    // x goes back to zero first: the dead zone works on the length of the whole stick vector, so a
    // leftover x would tilt the direction away from (0, 1). SDL reports forwards as negative y,
    // and Input turns it positive.
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    axis(SDL_CONTROLLER_AXIS_LEFTY, -32767); // pushed fully forwards
    Frames(1);
    EXPECT_EQ(Input::ControllerLeftStick(), Vector2(0, 1));

    // The range outside the dead zone is stretched to 0 to 1. Being halfway at 0.6 means a dead
    // zone of 0.2: (0.6 - 0.2) / (1 - 0.2) = 0.5.
    axis(SDL_CONTROLLER_AXIS_LEFTY, -19660); // 0.6: halfway between the dead zone and full
    Frames(1);
    EXPECT_NEAR(Input::ControllerLeftStick().y, 0.5f, 1e-3f);

    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.which = 5;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    PlatformEvents::Dispatch(button);
    Frames(1);
    EXPECT_TRUE(Input::GetControllerButtonDown(SDL_CONTROLLER_BUTTON_A));
    // No release was sent, so after this frame the button is held but no longer newly down.
    Frames(1);
    EXPECT_FALSE(Input::GetControllerButtonDown(SDL_CONTROLLER_BUTTON_A));
    EXPECT_TRUE(Input::GetControllerButton(SDL_CONTROLLER_BUTTON_A));
    EXPECT_FALSE(Input::Rumble(0.5f, 0.2f)) << "a controller seen only through events cannot rumble";
}

TEST_F(InputTest, LosingFocusCancelsTouches) {
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    Frames(1);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    PlatformEvents::Dispatch(focus);
    // A motion after the focus loss, in the same frame, must not turn the cancelled touch back
    // into a moved one.
    Finger(SDL_FINGERMOTION, 1, 0.6f, 0.5f);
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Cancelled);
    Frames(1);
    EXPECT_EQ(Input::TouchCount(), 0);
}

} // namespace
