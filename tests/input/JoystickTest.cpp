// The on-screen joystick driven by synthetic touches, mouse presses and keys:
// its radii, axes, dead zone, snapping and response curves, and the input
// service that answers for it by index.

#include "support/EngineFixture.h"

#include "flow/WorldController.h"
#include "input/InputController.h"
#include "input/NimbrelJoystick.h"
#include "ui/UIController.h"

#include "engine/Display.h"
#include "engine/Host.h"
#include "engine/input/Input.h"

#include <SDL.h>

#include <cmath>

using namespace engine;
using game::InputController;
using game::JoystickConfiguration;
using game::NimbrelJoystick;
using game::UIController;
using game::WorldController;
using Direction = NimbrelJoystick::JoystickDirection;
using InputType = JoystickConfiguration::JoystickInputType;
using Variance = JoystickConfiguration::PadValueVariance;

namespace {

// Feeds made-up SDL events to the engine and compares what the joystick then reports with pixel
// geometry worked out by hand. Finger, Mouse and Key each build and dispatch one event, Frames
// lets the engine react, and the answers come back through the input service at index 0 or from
// the knob's transform, which is what the player sees. SetUp loads the joystick scene and puts the
// game into play first, because under the pause screen the joystick holds its last state. A check
// therefore needs an event, then a frame, then the read, in that order.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
// The fixture's joystick: centre (200, 150) px; the screens' canvas scale 2
// gives a tap radius of 120 px, an input radius of 246 px, a knob travel of
// 40.5 px and a dead zone of 10 px.
const Vector2 kCentre{200.0f, 150.0f};
// Dividing a pixel offset by this gives the axis value before snapping and curves, provided the
// offset lies outside the dead zone and within the travel: 20 px gives 20 / 40.5, about 0.494.
constexpr float kTravel = 40.5f;

class JoystickTest : public testsupport::EngineTest {
protected:
    NimbrelJoystick* joystick = nullptr;
    InputController* input = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        // Finger and Mouse convert pixels with kWidth and kHeight, so the engine must believe in
        // the same screen size. With another size the synthetic touches would land off the
        // joystick's centre.
        Screen::SetSizeOverride(kWidth, kHeight);
        SceneManager::LoadSceneNow("InputJoystick");
        Frames(1);
        input = InputController::Instance();
        ASSERT_NE(input, nullptr);
        joystick = input->PrimaryJoystick();
        ASSERT_NE(joystick, nullptr);
        UIController::Instance()->PushUI(UIController::UIType::Game);
        WorldController::Instance()->SetGameState(WorldController::GameStateType::GamePlaying);
        Frames(1);
    }
    void TearDown() override {
        // A test that stops at a failed ASSERT never reaches its own Lift or key release, so the
        // releases are repeated here. ReleaseAll does not go through joystick or input, so it also
        // works when SetUp stopped early and left them null.
        ReleaseAll();
        EngineTest::TearDown();
    }

    // Returns a reference into the joystick's own configuration, so a test changes behaviour by
    // assigning to it. The pointer is dereferenced unchecked: do not call this after the
    // configuration has been set to null.
    JoystickConfiguration& Configuration() { return *joystick->Configuration(); }

    // Screen pixels (y up) to SDL's window fractions (y down).
    static void Finger(Uint32 type, SDL_FingerID finger, Vector2 pixels) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        // The centre (200, 150) becomes (0.25, 0.75): 200 / 800 across, and 1 - 150 / 600 down.
        // Leaving out the flip would mirror vertical offsets and move the touch away from the
        // joystick.
        e.tfinger.x = pixels.x / kWidth;
        e.tfinger.y = 1.0f - pixels.y / kHeight;
        PlatformEvents::Dispatch(e);
    }
    static void Touch(SDL_FingerID finger, Vector2 offset) {
        Finger(SDL_FINGERDOWN, finger, kCentre + offset);
    }
    static void Move(SDL_FingerID finger, Vector2 offset) {
        Finger(SDL_FINGERMOTION, finger, kCentre + offset);
    }
    static void Lift(SDL_FingerID finger, Vector2 offset) { Finger(SDL_FINGERUP, finger, kCentre + offset); }
    // SDL_Event is a union, and motion and button events keep their coordinates in different
    // members, hence the two branches. Window pixels are whole numbers here, so a fractional
    // offset is cut off; mouse tests should pass whole pixels, or the axes miss by more than the
    // 1e-4 tolerance.
    static void Mouse(Uint32 type, Vector2 offset) {
        const Vector2 at = kCentre + offset;
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(at.x);
            e.motion.y = static_cast<int>(kHeight - at.y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(at.x);
            e.button.y = static_cast<int>(kHeight - at.y);
        }
        PlatformEvents::Dispatch(e);
    }
    static void Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        PlatformEvents::Dispatch(e);
    }
    // Releases whatever a test may have pressed, without asking whether it is down. A test that
    // uses a finger id above 2 or a key not listed here must extend the loops, or its press can
    // outlast a failed test.
    void ReleaseAll() {
        for (SDL_FingerID finger = 0; finger < 3; ++finger) {
            Lift(finger, {});
        }
        Mouse(SDL_MOUSEBUTTONUP, {});
        for (SDL_Keycode key : {SDLK_w, SDLK_a, SDLK_s, SDLK_d, SDLK_UP, SDLK_RIGHT}) {
            Key(SDL_KEYUP, key);
        }
        Frames(2);
    }

    Vector2 Axes() const { return {input->GetXAxis(0), input->GetYAxis(0)}; }
    // Subtracting the centre puts the knob in the same terms as the offsets given to Touch, so a
    // knob that follows the finger exactly returns the very offset that was sent.
    Vector2 KnobOffset() const {
        return Vector2(joystick->JoystickKnobRectTransform()->Position()) - kCentre;
    }
};

TEST_F(JoystickTest, PixelRadiiComeFromTheScreensCanvasScale) {
    EXPECT_FLOAT_EQ(Configuration().TapRadiusInPixels, 120.0f);
    EXPECT_FLOAT_EQ(Configuration().InputRadiusInPixels, 246.0f);
    EXPECT_FLOAT_EQ(Configuration().KnobMovementRadiusInPixels, kTravel);
    EXPECT_FLOAT_EQ(Configuration().DeadZoneRadiusInPixels, 10.0f);
    EXPECT_EQ(Vector2(joystick->JoystickControllerRectTransform()->Position()), kCentre);
}

TEST_F(JoystickTest, AxesGrowLinearlyInsideTheKnobTravelAndAreAUnitVectorBeyondIt) {
    Touch(0, {20.0f, -10.0f});
    Frames(1);
    ASSERT_TRUE(input->HasInput(0));
    EXPECT_NEAR(Axes().x, 20.0f / kTravel, 1e-4f);
    EXPECT_NEAR(Axes().y, -10.0f / kTravel, 1e-4f);
    EXPECT_NEAR(KnobOffset().x, 20.0f, 1e-3f);
    EXPECT_NEAR(KnobOffset().y, -10.0f, 1e-3f);

    // The offset is 100 px long, well past the 40.5 px travel, so the axes become the bare
    // direction: -60 / 100 and 80 / 100. It is still inside the 246 px input radius, so the hold
    // goes on.
    Move(0, {-60.0f, 80.0f});
    Frames(1);
    EXPECT_NEAR(Axes().x, -0.6f, 1e-4f);
    EXPECT_NEAR(Axes().y, 0.8f, 1e-4f);
    // The knob stops at the edge of its travel.
    EXPECT_NEAR(KnobOffset().Magnitude(), kTravel, 1e-3f);

    Lift(0, {-60.0f, 80.0f});
    Frames(2);
    EXPECT_FALSE(input->HasInput(0));
    EXPECT_EQ(Axes(), Vector2::Zero());
    EXPECT_EQ(KnobOffset(), Vector2::Zero());
}

TEST_F(JoystickTest, AHoldStartsInsideTheTapRadiusAndLastsInsideTheInputRadius) {
    Touch(0, {125.0f, 0.0f});
    Frames(1);
    EXPECT_FALSE(input->HasInput(0)) << "began outside the tap radius";
    Lift(0, {125.0f, 0.0f});
    Frames(2);

    Touch(0, {115.0f, 0.0f});
    Frames(1);
    EXPECT_TRUE(input->HasInput(0));
    Move(0, {240.0f, 0.0f});
    Frames(1);
    EXPECT_TRUE(input->HasInput(0)) << "a held finger may wander out to the input radius";
    Move(0, {250.0f, 0.0f});
    Frames(1);
    EXPECT_FALSE(input->HasInput(0));
    // The same finger never lifted. Having wandered beyond 246 px it lost the hold, and at 100 px,
    // inside the 120 px tap radius, it gets it back without a new press.
    Move(0, {100.0f, 0.0f});
    Frames(1);
    EXPECT_TRUE(input->HasInput(0)) << "back inside the tap radius it holds again";
}

TEST_F(JoystickTest, AHeldFingerOnAnIgnoredRectangleLetsGo) {
    // The pause button spans y 210..290 above the centre (its bottom edge excluded).
    Touch(0, {0.0f, 50.0f});
    Frames(1);
    ASSERT_TRUE(input->HasInput(0));
    // The first touch was at y = 150 + 50 = 200, just below the rectangle. This one is at 230,
    // inside it, yet well within the input radius, so the rectangle alone explains the lost hold.
    Move(0, {0.0f, 80.0f});
    Frames(1);
    EXPECT_FALSE(input->HasInput(0));
}

TEST_F(JoystickTest, InsideTheDeadZoneTheJoystickIsHeldWithZeroAxesAndKeepsItsDirection) {
    Configuration().JoystickType = InputType::DPad;
    Touch(0, {30.0f, 5.0f});
    Frames(1);
    ASSERT_EQ(input->GetJoystickDirection(0), Direction::Right);
    // The distance is about 8.5 px, under the 10 px dead zone. The direction has to be set by an
    // earlier move outside the zone, since otherwise Right could not be told from a fresh
    // joystick's answer.
    Move(0, {6.0f, 6.0f});
    Frames(1);
    EXPECT_TRUE(input->HasInput(0));
    EXPECT_EQ(Axes(), Vector2::Zero());
    EXPECT_FLOAT_EQ(Configuration().DistanceBetweenTouchAndJoystick, 0.0f);
    EXPECT_EQ(input->GetJoystickDirection(0), Direction::Right);
    EXPECT_EQ(KnobOffset(), Vector2::Zero());
}

TEST_F(JoystickTest, PadTypesSnapTheAxes) {
    struct Case {
        InputType type;
        Variance variance;
        Vector2 offset;
        Vector2 axes;
        Direction direction;
    };
    const Case cases[] = {
        {InputType::DPad, Variance::Default, {20.0f, 10.0f}, {20.0f / kTravel, 0.0f}, Direction::Right},
        {InputType::DPad, Variance::Absolute, {-20.0f, 10.0f}, {-1.0f, 0.0f}, Direction::Left},
        // A tie goes up or down, never sideways (offsets that land on exact pixels; past the
        // knob travel, so the axes are a unit vector before the snap).
        {InputType::DPad, Variance::Default, {-37.5f, -37.5f}, {0.0f, -std::sqrt(0.5f)}, Direction::Down},
        {InputType::XPad, Variance::Absolute, {20.0f, -5.0f}, {0.7f, -0.7f}, Direction::DiagonalDownRight},
        // (0.6, 0.2) onto the diagonal towards (0.7, 0.7).
        {InputType::XPad,
         Variance::Default,
         {0.6f * kTravel, 0.2f * kTravel},
         {0.4f, 0.4f},
         Direction::DiagonalUpRight},
        {InputType::EightDirection,
         Variance::Absolute,
         {-20.0f, 20.0f},
         {-0.7f, 0.7f},
         Direction::DiagonalUpLeft},
        // With one axis at 0.2 or less the eight directions snap like four.
        {InputType::EightDirection,
         Variance::Default,
         {30.0f, 0.15f * kTravel},
         {30.0f / kTravel, 0.0f},
         Direction::Right},
        {InputType::Horizontal, Variance::Default, {20.0f, 10.0f}, {20.0f / kTravel, 0.0f}, Direction::None},
        {InputType::Vertical, Variance::Default, {20.0f, 10.0f}, {0.0f, 10.0f / kTravel}, Direction::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " offset (" << c.offset.x
                                        << ", " << c.offset.y << ")");
        // Type and variance are set before the touch, so the frame that starts the hold already
        // snaps by them. Lifting and running two frames at the end of each round keeps one case's
        // hold out of the next.
        Configuration().JoystickType = c.type;
        Configuration().PadVariance = c.variance;
        Touch(0, c.offset);
        Frames(1);
        EXPECT_NEAR(Axes().x, c.axes.x, 1e-4f);
        EXPECT_NEAR(Axes().y, c.axes.y, 1e-4f);
        EXPECT_EQ(input->GetJoystickDirection(0), c.direction);
        // The knob follows the snapped axes, not the finger: for the absolute DPad case it sits at
        // -1 * 40.5 px although the finger is only 20 px to the left.
        EXPECT_NEAR(KnobOffset().x, c.axes.x * kTravel, 1e-3f);
        Lift(0, c.offset);
        Frames(2);
    }
}

TEST_F(JoystickTest, ResponseCurvesShapeTheAnswerAndMirrorForNegativeAxes) {
    // This curve belongs to another curve type and is given a plausible shape on purpose. With
    // DiscreteXAndYCurves the answers must come from the X and Y curves below; the constant 0.25
    // on Y makes a mix-up visible.
    Configuration().AnimationCurve = Curve::Linear(0.0f, 0.0f, 1.0f, 0.5f);
    Configuration().AnimationCurveType =
        JoystickConfiguration::JoystickAnimationCurveType::DiscreteXAndYCurves;
    Configuration().XAxisAnimationCurve = Curve::Linear(0.0f, 0.0f, 1.0f, 0.5f);
    Configuration().YAxisAnimationCurve = Curve::Constant(0.0f, 1.0f, 0.25f);
    Touch(0, {-0.5f * kTravel, 0.0f});
    Frames(1);
    // The curve is read at the axis's size and the sign put back afterwards: the axis is -0.5, the
    // curve gives 0.25 at 0.5, and the answer is -0.25.
    EXPECT_NEAR(Axes().x, -0.25f, 1e-4f);
    // YAxis is 0, which mirrors: -curve(0).
    EXPECT_NEAR(Axes().y, -0.25f, 1e-4f);
    EXPECT_NEAR(Configuration().CurveModifiedXAxis, -0.25f, 1e-4f);
    // The knob shows the axes before the curves.
    EXPECT_NEAR(KnobOffset().x, -0.5f * kTravel, 1e-3f);
    Lift(0, {-0.5f * kTravel, 0.0f});
    Frames(2);
    EXPECT_EQ(Axes(), Vector2::Zero()) << "a released joystick answers 0 whatever the curve";
}

TEST_F(JoystickTest, TheNearestOfSeveralTouchesDrivesTheJoystick) {
    // Both touches are inside the tap radius and finger 0 lands first, so neither order of arrival
    // nor finger id can explain the result. Finger 1 wins at 30 px against 100 px.
    Touch(0, {100.0f, 0.0f});
    Touch(1, {0.0f, 30.0f});
    Frames(1);
    EXPECT_NEAR(Axes().y, 30.0f / kTravel, 1e-4f);
    EXPECT_FLOAT_EQ(Axes().x, 0.0f);
    Move(0, {-15.0f, 0.0f});
    Frames(1);
    EXPECT_NEAR(Axes().x, -15.0f / kTravel, 1e-4f) << "the joystick jumps to the touch that is now nearer";
}

TEST_F(JoystickTest, AMousePressMustBeginOnTheJoystick) {
    // 300 px is outside both radii. The drag then ends 10 px from the centre, where a fresh press
    // would take hold, which shows that the place of the press decides.
    Mouse(SDL_MOUSEBUTTONDOWN, {300.0f, 0.0f});
    Frames(1);
    Mouse(SDL_MOUSEMOTION, {10.0f, 0.0f});
    Frames(1);
    EXPECT_FALSE(input->HasInput(0)) << "a press dragged onto the joystick does not start a hold";
    Mouse(SDL_MOUSEBUTTONUP, {10.0f, 0.0f});
    Frames(1);

    Mouse(SDL_MOUSEMOTION, {10.0f, 0.0f});
    Mouse(SDL_MOUSEBUTTONDOWN, {10.0f, 0.0f});
    Frames(1);
    EXPECT_TRUE(input->HasInput(0));
    Mouse(SDL_MOUSEMOTION, {-30.0f, 0.0f});
    Frames(1);
    EXPECT_NEAR(Axes().x, -30.0f / kTravel, 1e-4f);
    Mouse(SDL_MOUSEBUTTONUP, {-30.0f, 0.0f});
    Frames(2);
    EXPECT_FALSE(input->HasInput(0));
}

TEST_F(JoystickTest, KeysGiveTheAxesAFingerAtTheSameSpotWould) {
    struct Case {
        std::vector<SDL_Keycode> keys;
        Vector2 deflection;
    };
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {{SDLK_d}, {1.0f, 0.0f}},       {{SDLK_a}, {-1.0f, 0.0f}},    {{SDLK_UP}, {0.0f, 1.0f}},
        {{SDLK_w, SDLK_RIGHT}, {h, h}}, {{SDLK_s, SDLK_a}, {-h, -h}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "deflection (" << c.deflection.x << ", " << c.deflection.y << ")");
        // The finger is placed at the edge of the travel, where the axes have length 1, as a held
        // key's do. For two keys that means 0.7071 on each axis and a knob about 28.6 px out each
        // way, so diagonals are no stronger than straight directions.
        Touch(0, c.deflection * kTravel);
        Frames(1);
        const Vector2 byFinger = Axes();
        Lift(0, c.deflection * kTravel);
        Frames(2);
        ASSERT_FALSE(input->HasInput(0));

        for (SDL_Keycode key : c.keys) {
            Key(SDL_KEYDOWN, key);
        }
        Frames(1);
        EXPECT_TRUE(input->HasInput(0));
        EXPECT_NEAR(Axes().x, byFinger.x, 1e-4f);
        EXPECT_NEAR(Axes().y, byFinger.y, 1e-4f);
        EXPECT_NEAR(KnobOffset().x, c.deflection.x * kTravel, 1e-3f) << "the knob shows the keys";
        EXPECT_NEAR(KnobOffset().y, c.deflection.y * kTravel, 1e-3f);
        for (SDL_Keycode key : c.keys) {
            Key(SDL_KEYUP, key);
        }
        Frames(2);
        EXPECT_FALSE(input->HasInput(0));
    }
}

TEST_F(JoystickTest, AJoystickIsFrozenWhileNoGameIsPlayedAndIdleWhileDisabled) {
    Touch(0, {20.0f, 0.0f});
    Frames(1);
    ASSERT_TRUE(input->HasInput(0));
    UIController::Instance()->PushUI(UIController::UIType::Pause);
    // The finger really lifts while the pause screen is up. The joystick takes no notice until
    // PopUI, and the first frame after that finds no touch and ends the hold.
    Lift(0, {20.0f, 0.0f});
    Frames(2);
    EXPECT_TRUE(input->HasInput(0)) << "under the pause screen the hold keeps its flag and axes";
    EXPECT_NEAR(Axes().x, 20.0f / kTravel, 1e-4f);
    UIController::Instance()->PopUI();
    Frames(1);
    EXPECT_FALSE(input->HasInput(0));

    input->DisableJoystick(0);
    // This finger lands while the joystick is disabled and stays down. Enabling is enough to make
    // it take hold on the next frame, with no new touch needed.
    Touch(0, {20.0f, 0.0f});
    Frames(1);
    EXPECT_FALSE(input->HasInput(0));
    EXPECT_EQ(Axes(), Vector2::Zero());
    input->EnableJoystick(0);
    Frames(1);
    EXPECT_TRUE(input->HasInput(0));
}

TEST_F(JoystickTest, TheJoystickCanvasShowsOnlyOverTheGameAndTheTutorial) {
    SceneObject* canvas = FindObjectByPath("Input/Joystick Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->ActiveSelf());
    UIController::Instance()->PushUI(UIController::UIType::Pause);
    Frames(1);
    EXPECT_FALSE(canvas->ActiveSelf());
    // The tutorial goes on top of the pause screen, which stays beneath it, so the canvas answers
    // to the topmost screen and not to whether a pause screen is open somewhere.
    UIController::Instance()->PushUI(UIController::UIType::Tutorial);
    Frames(1);
    EXPECT_TRUE(canvas->ActiveSelf());
}

TEST_F(JoystickTest, AJoystickWithoutAConfigurationAnswersNothing) {
    // The touch at 20 px would start a hold in the other tests. The queries have to cope with the
    // missing configuration themselves and give their neutral answers: false, zero and None.
    joystick->SetJoystickConfiguration(nullptr);
    Touch(0, {20.0f, 0.0f});
    Frames(1);
    EXPECT_FALSE(input->HasInput(0));
    EXPECT_EQ(Axes(), Vector2::Zero());
    EXPECT_EQ(input->GetJoystickDirection(0), Direction::None);
    EXPECT_FALSE(joystick->CheckForAnimationCurveAvailability());
    // An index without a joystick answers the same way.
    EXPECT_EQ(input->GetXAxis(1), 0.0f);
}

} // namespace
