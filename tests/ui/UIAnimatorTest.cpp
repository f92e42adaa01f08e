// Timings of the screen animator, the element pulse animators, the button
// ripple and the progress bar's trailing bar.

#include "support/EngineFixture.h"

#include "ui/ProgressBar.h"
#include "ui/UIAnimator.h"
#include "ui/UIButtonAndroidNativeAnimation.h"
#include "ui/UIColorAnimator.h"
#include "ui/UIImageSpriteAnimator.h"

#include "engine/Core.h"
#include "engine/Display.h"
#include "engine/Host.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <SDL.h>

#include <algorithm>

namespace {

using engine::Vector2;
using engine::Vector3;
using game::UIAnimator;

// One frame in seconds, used to turn frame counts into times.
constexpr double kFrame = 1.0 / 60.0;

// Runs the animators of the ScreenAnimators scene frame by frame, at 60 frames a second, and reads
// the resulting positions, scales and colours. The time scale is shared by all tests, so TearDown
// puts it back to 1 after those that stop it.
class UIAnimatorTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneManager::LoadSceneNow("ScreenAnimators");
        Frames(1);
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        EngineTest::TearDown();
    }
    // Gives null when the object or the component is missing. The tests dereference the result at
    // once, so the paths have to match the scene.
    template <class T> static T* At(const char* path) {
        engine::SceneObject* object = engine::FindObjectByPath(std::string("Canvas/") + path);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }
    static engine::RectTransform& Panel() {
        return *engine::FindObjectByPath("Canvas/Screen/Panel")->GetRectTransform();
    }
    // Button down and up are dispatched together with no frame in between, as a very short click.
    static void Press(Vector2 screen) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(screen.x);
        // SDL counts y from the top, while the tests give it from the bottom of a 720 high screen:
        // 370 becomes 350.
        e.button.y = static_cast<int>(720.0f - screen.y);
        engine::PlatformEvents::Dispatch(e);
        e.type = SDL_MOUSEBUTTONUP;
        engine::PlatformEvents::Dispatch(e);
    }
};

TEST_F(UIAnimatorTest, DisplayAnimationsStartOffCentreAndSettleOnUnscaledTime) {
    using D = UIAnimator::DisplayAnimationType;
    struct Case {
        D animation;
        Vector2 start;
        float startScale;
    };
    const Case cases[] = {
        {D::TopToCenter, {0, 1000}, 1},
        {D::RightToCenter, {1000, 0}, 1},
        {D::BottomToCenter, {0, -1000}, 1},
        {D::LeftToCenter, {-1000, 0}, 1},
        {D::ScaleSmallToNormalAtCenter, {0, 0}, 0},
        {D::ScaleBigToNormalAtCenter, {0, 0}, 2},
    };
    UIAnimator& animator = *At<UIAnimator>("Screen");
    // With the game's time stopped, an animation on scaled time would stay at its start for good.
    engine::Time::SetTimeScale(0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.animation));
        // Hidden again each time, so that a case does not start from the settled panel of the one
        // before.
        animator.HideUI();
        animator.SetDisplayAnimation(c.animation);
        animator.DisplayAnimation();
        // Read before any frame has run: the panel has to jump to its start within the call, or it
        // could be seen at the centre for a frame.
        EXPECT_EQ(Panel().AnchoredPosition(), c.start);
        EXPECT_FLOAT_EQ(Panel().LocalScale().x, c.startScale);
        Frames(9); // 0.15 s: past the 0.14 s display, though the game's time stands still
        EXPECT_EQ(Panel().AnchoredPosition(), Vector2(0, 0));
        EXPECT_EQ(Panel().LocalScale(), Vector3::One());
    }
}

TEST_F(UIAnimatorTest, HidingBigGrowsToTwiceThenVanishes) {
    UIAnimator& animator = *At<UIAnimator>("Screen");
    animator.SetHideAnimation(UIAnimator::HideAnimationType::ScaleNormalToBigAtCenter);
    animator.HideAnimation();
    Frames(5); // 0.083 s of the 0.09 s
    // The scale runs from 1 to 2, so it is past halfway shortly before the end. Only x and y grow;
    // z stays at 1.
    EXPECT_GT(Panel().LocalScale().x, 1.5f);
    EXPECT_FLOAT_EQ(Panel().LocalScale().z, 1.0f);
    Frames(1); // the grow ends and the panel vanishes in the same frame
    EXPECT_EQ(Panel().LocalScale(), Vector3::Zero());
    // More frames, to show that nothing brings the panel back once it has vanished.
    Frames(5);
    EXPECT_EQ(Panel().LocalScale(), Vector3::Zero());
}

TEST_F(UIAnimatorTest, HidingSmallNeverTurnsThePanelInsideOut) {
    // Out-back overshoots its end: shrinking to 0 would dip below it.
    UIAnimator& animator = *At<UIAnimator>("Screen");
    animator.SetHideAnimation(UIAnimator::HideAnimationType::ScaleNormalToSmallAtCenter);
    animator.HideAnimation();
    float smallest = 1.0f;
    // Every frame is sampled on all three axes, since a dip below 0 could last a single frame and
    // be gone by the end.
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        const Vector3& scale = Panel().LocalScale();
        smallest = std::min({smallest, scale.x, scale.y, scale.z});
    }
    EXPECT_GE(smallest, 0.0f);
    EXPECT_EQ(Panel().LocalScale(), Vector3::Zero());
}

TEST_F(UIAnimatorTest, ColourPulseTimings) {
    auto* pulse = At<game::UIColorAnimator>("Pulse");
    engine::ui::Image& image = *At<engine::ui::Image>("Pulse");
    pulse->StartAnimation();
    pulse->StartAnimation(); // ignored while running
    std::vector<float> green;
    // 150 frames are 2.5 s, which covers the first pulse and the start of the second at 1.8 s.
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        green.push_back(image.GetColor().g);
    }
    // Frame indices (1-based seconds = (i + 1) / 60) of the pulse's turning points.
    const auto first = [&](std::size_t from, bool (*test)(float)) {
        for (std::size_t i = from; i < green.size(); ++i) {
            if (test(green[i])) {
                return i;
            }
        }
        return green.size();
    };
    // The pulse goes from white to red and back, so green alone shows it: 1 at rest and 0 at full
    // red. The limits just inside 0 and 1 leave room for rounding.
    const std::size_t began = first(0, [](float g) { return g < 0.999f; });
    const std::size_t red = first(began, [](float g) { return g < 0.001f; });
    const std::size_t back = first(red, [](float g) { return g > 0.999f; });
    const std::size_t next = first(back + 1, [](float g) { return g < 0.999f; });
    EXPECT_LE(began, 1u) << "the first pulse begins on the frame after the start";
    // `began` is the first frame that has already changed, so it counts as part of the time, hence
    // the 1 added. 0.4 s is 24 frames, and the tolerance is a frame and a half.
    EXPECT_NEAR(static_cast<double>(red - began + 1) * kFrame, 0.4, 1.5 * kFrame);
    EXPECT_NEAR(static_cast<double>(back - began + 1) * kFrame, 0.8, 1.5 * kFrame);
    // Measured from one beginning to the next, so nothing is added: 108 frames are 1.8 s, of which
    // 0.8 s is the pulse and 1 s the rest after it.
    EXPECT_NEAR(static_cast<double>(next - began) * kFrame, 1.8, 1.5 * kFrame);
    EXPECT_FLOAT_EQ(green[red], 0.0f);
}

TEST_F(UIAnimatorTest, PulsesOnPauseOnlyWhenAskedAndOnceWithoutRepeat) {
    engine::ui::Image& normal = *At<engine::ui::Image>("Pulse");
    engine::ui::Image& paused = *At<engine::ui::Image>("Paused Pulse");
    At<game::UIColorAnimator>("Pulse")->StartAnimation();
    At<game::UIColorAnimator>("Paused Pulse")->StartAnimation();
    engine::Time::SetTimeScale(0.0f);
    // A third of a second, during which a running pulse is on its way to red. The normal one must
    // not have moved at all.
    Frames(20);
    EXPECT_FLOAT_EQ(normal.GetColor().g, 1.0f);
    EXPECT_LT(paused.GetColor().g, 0.9f);
    engine::Time::SetTimeScale(1.0f);

    auto* once = At<game::UIColorAnimator>("Once");
    engine::ui::Image& onceImage = *At<engine::ui::Image>("Once");
    once->StopAnimation(); // never started: nothing happens
    once->StartAnimation();
    float lowest = 1.0f;
    // Four seconds, so that the single pulse is long over when Animating is read. The lowest value
    // shows that it did reach full red.
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        lowest = std::min(lowest, onceImage.GetColor().g);
    }
    EXPECT_FLOAT_EQ(lowest, 0.0f);
    EXPECT_FALSE(once->Animating());
    EXPECT_EQ(onceImage.GetColor(), engine::Color::White());
}

// The same animator fades a text: only the alpha moves, and a stop puts it back.
TEST_F(UIAnimatorTest, AnAlphaPulseOnATextKeepsItsColour) {
    auto* fade = At<game::UIColorAnimator>("Fading Text");
    engine::ui::Text& text = *At<engine::ui::Text>("Fading Text");
    const engine::Color source = text.GetColor();
    fade->StartAnimation();
    float lowest = 1.0f;
    // Long enough to reach the lowest alpha, 0.25, while green is checked on each frame to show
    // that the colour is left alone.
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        lowest = std::min(lowest, text.GetColor().a);
        EXPECT_FLOAT_EQ(text.GetColor().g, source.g);
    }
    EXPECT_FLOAT_EQ(lowest, 0.25f);
    // Stopped with no wait for the pulse to finish; a frame later the text has to have its own
    // colour and alpha again.
    fade->StopAnimation();
    Frames(1);
    EXPECT_EQ(text.GetColor(), source);
}

TEST_F(UIAnimatorTest, TheSpriteSwapsForTheSecondHalfOfAPulse) {
    auto* animator = At<game::UIImageSpriteAnimator>("Sprite");
    engine::ui::Image& image = *At<engine::ui::Image>("Sprite");
    const engine::Sprite* source = image.GetSprite();
    animator->StartAnimation();
    // The frames add up from the start: 22, then 28, then 52. Sprites are compared by pointer, so
    // the last check wants the very same sprite back.
    Frames(22); // 0.37 s: in the first half
    EXPECT_EQ(image.GetSprite(), source);
    Frames(6); // 0.47 s
    EXPECT_NE(image.GetSprite(), source);
    Frames(24); // 0.87 s: the second half is over
    EXPECT_EQ(image.GetSprite(), source);
    EXPECT_EQ(image.GetColor(), engine::Color::White());
}

TEST_F(UIAnimatorTest, TheRippleStartsWhereTheButtonIsPressedUnlessItIsOff) {
    engine::ui::Button& button = *At<engine::ui::Button>("Button");
    engine::ui::Image& circle = *At<engine::ui::Image>("Button/Ripple");
    engine::RectTransform& circleRect = *circle.GetRectTransform();
    EXPECT_EQ(circleRect.LocalScale(), Vector3::Zero());

    // A button that cannot be pressed must not ripple, so the circle keeps its scale of zero.
    button.SetInteractable(false);
    Press({650, 370});
    Frames(3);
    EXPECT_EQ(circleRect.LocalScale(), Vector3::Zero());

    button.SetInteractable(true);
    Press({650, 370}); // 10 right of and 10 above the button's centre
    Frames(1);
    // The position is measured from the button's centre, which lies at (640, 360) on the screen.
    // One unit of tolerance allows for the whole pixels of the mouse event.
    EXPECT_NEAR(circleRect.LocalPosition().x, 10.0f, 1.0f);
    EXPECT_NEAR(circleRect.LocalPosition().y, 10.0f, 1.0f);
    EXPECT_GT(circle.GetColor().a, 0.8f);
    EXPECT_FLOAT_EQ(circle.GetColor().r, 1.0f);
    EXPECT_FLOAT_EQ(circle.GetColor().g, 0.0f);
    Frames(40);
    // The ripple ends at full size and disappears by its alpha alone, so the scale is no sign that
    // it is over.
    EXPECT_EQ(circleRect.LocalScale(), Vector3::One());
    EXPECT_FLOAT_EQ(circle.GetColor().a, 0.0f);
}

TEST_F(UIAnimatorTest, ProgressBarClampsAndItsTrailingBarWaitsThenShrinks) {
    game::ProgressBar& bar = *At<game::ProgressBar>("Bar");
    engine::SceneObject& body = *engine::FindObjectByPath("Canvas/Bar/Body");
    engine::ui::Image& chip = *At<engine::ui::Image>("Bar/Body/Chip");
    engine::ui::Text& text = *At<engine::ui::Text>("Bar/Body/Text");

    // 150 of 100 is cut to 100, which counts as full and hides the body.
    bar.Setup(150.0f, 100.0f);
    EXPECT_FLOAT_EQ(bar.CurrentFillAmount(), 100.0f);
    EXPECT_EQ(text.GetText(), "100%");
    EXPECT_FALSE(body.ActiveSelf()) << "hidden when full";

    bar.ReduceProgressBarAmount(50.0f);
    EXPECT_TRUE(body.ActiveSelf());
    EXPECT_EQ(text.GetText(), "50%");
    Frames(27); // 0.45 s of the 0.5 s wait
    // The trailing bar has not moved yet, though the text already says 50%.
    EXPECT_FLOAT_EQ(chip.FillAmount(), 1.0f);
    Frames(63); // a second of shrinking at a tenth of the bar per second
    // 90 frames are 1.5 s: 0.5 s of waiting and 1 s of shrinking by 0.1, so 0.9 is left. The
    // target is 0.5, which is why it is still in progress.
    EXPECT_NEAR(chip.FillAmount(), 0.9f, 0.01f);
    EXPECT_TRUE(bar.ChipawayInProgress());

    bar.IncreaseProgressBarAmount(10.0f);
    // 50 and 10 make 60, and the trailing bar jumps from about 0.9 straight to 0.6. That also ends
    // the shrinking, so a second later it has not moved.
    EXPECT_FLOAT_EQ(chip.FillAmount(), 0.6f);
    EXPECT_FALSE(bar.ChipawayInProgress());
    Frames(60);
    EXPECT_FLOAT_EQ(chip.FillAmount(), 0.6f);

    bar.ReduceProgressBarAmount(300.0f);
    // 60 less 300 stops at 0 instead of going negative.
    EXPECT_FLOAT_EQ(bar.CurrentFillAmount(), 0.0f);
    EXPECT_EQ(text.GetText(), "0%");
}

} // namespace
