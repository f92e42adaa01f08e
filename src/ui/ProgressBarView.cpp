/*
 * Shows an integer amount out of a maximum as an animated bar, with an optional flash, gradient
 * colour and text, and can keep itself beside a moving target. UpdateProgressBar does the drawing:
 * it works out the fraction and restarts one tween sequence each for the fill, the flash and the
 * colour. SetupProgressBar goes through the same method with the animation and flash switched off
 * for that call. OnCreated must have run before the first update, because it records the colour
 * used when the gradient is off.
 */
#include "ProgressBarView.h"

#include "engine/Reflect.h"
#include "engine/SceneObject.h"
#include "engine/tween/Tween.h"

#include <string>

namespace game {

// _barSourceColor and _barPercentage are not registered, since OnCreated and UpdateProgressBar
// work them out at run time.
void ProgressBarView::Describe(engine::TypeBuilder<ProgressBarView>& type) {
    type.Field("_barImage", &ProgressBarView::_barImage)
        .Field("_barFillImage", &ProgressBarView::_barFillImage)
        .Field("_barFlashImage", &ProgressBarView::_barFlashImage)
        .Field("_barText", &ProgressBarView::_barText)
        .Field("_barFollowTargetEnabled", &ProgressBarView::_barFollowTargetEnabled)
        .Field("_barFollowTargetTransform", &ProgressBarView::_barFollowTargetTransform)
        .Field("_barFollowTargetBufferPosition", &ProgressBarView::_barFollowTargetBufferPosition)
        .Field("_barAnimationDuration", &ProgressBarView::_barAnimationDuration)
        .Field("_barAnimationEase", &ProgressBarView::_barAnimationEase)
        .Field("_barFlashImageEnabled", &ProgressBarView::_barFlashImageEnabled)
        .Field("_barFlashImageAnimationAlpha", &ProgressBarView::_barFlashImageAnimationAlpha)
        .Field("_barFlashImageAnimationDuration", &ProgressBarView::_barFlashImageAnimationDuration)
        .Field("_barFlashImageAnimationEase", &ProgressBarView::_barFlashImageAnimationEase)
        .Field("_barGradientEnabled", &ProgressBarView::_barGradientEnabled)
        .Field("_barGradient", &ProgressBarView::_barGradient)
        .Field("_barTextEnabled", &ProgressBarView::_barTextEnabled)
        .Field("_barTextType", &ProgressBarView::_barTextType)
        .Field("_barFillAmountOnStart", &ProgressBarView::_barFillAmountOnStart)
        .Field("_currentBarAmount", &ProgressBarView::_currentBarAmount)
        .Field("_maxBarAmount", &ProgressBarView::_maxBarAmount)
        .Operation("SetFollowTargetEnabled", &ProgressBarView::SetFollowTargetEnabled)
        .Operation("SetProgressBarTo0Percent", &ProgressBarView::SetProgressBarTo0Percent)
        .Operation("SetProgressBarTo10Percent", &ProgressBarView::SetProgressBarTo10Percent)
        .Operation("SetProgressBarTo20Percent", &ProgressBarView::SetProgressBarTo20Percent)
        .Operation("SetProgressBarTo30Percent", &ProgressBarView::SetProgressBarTo30Percent)
        .Operation("SetProgressBarTo40Percent", &ProgressBarView::SetProgressBarTo40Percent)
        .Operation("SetProgressBarTo50Percent", &ProgressBarView::SetProgressBarTo50Percent)
        .Operation("SetProgressBarTo60Percent", &ProgressBarView::SetProgressBarTo60Percent)
        .Operation("SetProgressBarTo70Percent", &ProgressBarView::SetProgressBarTo70Percent)
        .Operation("SetProgressBarTo80Percent", &ProgressBarView::SetProgressBarTo80Percent)
        .Operation("SetProgressBarTo90Percent", &ProgressBarView::SetProgressBarTo90Percent)
        .Operation("SetProgressBarTo100Percent", &ProgressBarView::SetProgressBarTo100Percent);
}
ENGINE_DEFINE_TYPE(ProgressBarView)

void ProgressBarView::OnCreated() {
    _rectTransform = Object().GetRectTransform();
    // Read before an update can tint the image; later the designer's own colour could no longer be
    // recovered from it.
    if (const engine::ui::Image* fill = _barFillImage.Get()) {
        _barSourceColor = fill->GetColor();
    }
    // The two images have separate roles: _barImage carries the fill amount, while _barFillImage
    // only takes the colour.
    if (engine::ui::Image* bar = _barImage.Get()) {
        bar->SetFillAmount(_barFillAmountOnStart);
    }
}

// Sets the position anew each frame from the target's position plus the buffer offset, so the
// offset never adds up. With following off or no target, the bar stays where it is.
void ProgressBarView::OnFrame() {
    const engine::Transform* target = _barFollowTargetTransform.Get();
    if (!_barFollowTargetEnabled || target == nullptr) {
        return;
    }
    GetTransform().SetPosition(target->Position() + _barFollowTargetBufferPosition);
}

void ProgressBarView::UpdateProgressBar(int currentBarAmount, int maxBarAmount) {
    _currentBarAmount = currentBarAmount;
    _maxBarAmount = maxBarAmount;
    // Both values are cast first because integer division would turn 30 / 40 into 0 instead of
    // 0.75. maxBarAmount must not be 0. The result is not limited: 15 of 10 gives 1.5, and the
    // text then reads 150%.
    const float p = static_cast<float>(currentBarAmount) / static_cast<float>(maxBarAmount);

    // Stops the previous run, which would otherwise keep driving the fill towards its old value.
    // The new tween starts from wherever the bar stands, so quick updates do not make it jump
    // back.
    _barImageAnimationSequence.Kill();
    _barImageAnimationSequence = engine::Sequence::Create();
    if (engine::ui::Image* bar = _barImage.Get()) {
        _barImageAnimationSequence.Append(engine::Tween::FloatOf(*bar, &engine::ui::Image::FillAmount,
                                                                 &engine::ui::Image::SetFillAmount, p,
                                                                 _barAnimationDuration)
                                              .SetEase(_barAnimationEase));
    }

    // With the flash off, its sequence is neither killed nor replaced; SetupProgressBar relies on
    // this test to draw without starting one.
    if (_barFlashImageEnabled) {
        _barFlashImageAnimationSequence.Kill();
        _barFlashImageAnimationSequence = engine::Sequence::Create();
        if (engine::ui::Image* flash = _barFlashImage.Get()) {
            // The first fade has no length and lifts the overlay to its peak alpha; the second
            // then takes it down to 0 over the set duration.
            _barFlashImageAnimationSequence
                .Append(engine::Tween::Fade(*flash, _barFlashImageAnimationAlpha, 0.0f))
                .Append(engine::Tween::Fade(*flash, 0.0f, _barFlashImageAnimationDuration)
                            .SetEase(_barFlashImageAnimationEase));
        }
    }

    _barFillImageAnimationSequence.Kill();
    _barFillImageAnimationSequence = engine::Sequence::Create();
    if (engine::ui::Image* fill = _barFillImage.Get()) {
        // Without a gradient the image returns to the colour recorded in OnCreated, so switching
        // the gradient off takes effect at the next update.
        const engine::Color colour = _barGradientEnabled ? _barGradient.Evaluate(p) : _barSourceColor;
        _barFillImageAnimationSequence.Append(engine::Tween::Tint(*fill, colour, 0.0f));
    }

    if (engine::ui::Text* text = _barText.Get()) {
        if (!_barTextEnabled) {
            // Emptied, so that a text from an earlier update does not stay on screen.
            text->SetText("");
        } else {
            // The fraction is cut off, not rounded: 2 of 3 gives 66.
            const std::string percent = std::to_string(static_cast<int>(p * 100.0f));
            switch (_barTextType) {
            case BarTextType::CurrentPercentage:
                text->SetText(percent + "%");
                break;
            case BarTextType::CurrentPercentageAndTotalPercentage:
                text->SetText(percent + "/100");
                break;
            case BarTextType::CurrentAmount:
                text->SetText(std::to_string(currentBarAmount));
                break;
            case BarTextType::CurrentAmountAndMaxAmount:
                text->SetText(std::to_string(currentBarAmount) + "/" + std::to_string(maxBarAmount));
                break;
            }
        }
    }
    // Holds the new fraction at once, while the image may still be animating towards it.
    _barPercentage = p;
}

// Places the bar at its value at once, as for a first display. It borrows the flash and duration
// settings, lets UpdateProgressBar do the work, and puts them back.
void ProgressBarView::SetupProgressBar(int currentBarAmount, int maxBarAmount) {
    const bool flash = _barFlashImageEnabled;
    const float duration = _barAnimationDuration;
    _barFlashImageEnabled = false;
    _barAnimationDuration = 0.0f;
    UpdateProgressBar(currentBarAmount, maxBarAmount);
    // Both settings must be restored on every way out of this method, or later updates would
    // neither flash nor animate.
    _barFlashImageEnabled = flash;
    _barAnimationDuration = duration;
}

} // namespace game
