/*
 * Keeps a fill amount between 0 and a maximum and redraws the bar's parts whenever it changes.
 * Setup puts all parts at the starting fill and should come before the first change. After that,
 * ReduceProgressBarAmount and IncreaseProgressBarAmount update the amount, then _barPercentage,
 * and then the optional parts, which read that percentage, so this order matters. The trailing bar
 * is moved by a routine that runs across frames and shares _barPercentage and
 * _chipawayBarPercentage with these methods.
 */
#include "ProgressBar.h"

#include "engine/Reflect.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/tween/Tween.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace game {

// The current amounts are registered along with the settings; _chipawayInProgress, _isShaking and
// the routine handle are run-time state and are left out.
void ProgressBar::Describe(engine::TypeBuilder<ProgressBar>& type) {
    type.Field("_barRectTransform", &ProgressBar::_barRectTransform)
        .Field("_fillImage", &ProgressBar::_fillImage)
        .Field("_barPercentage", &ProgressBar::_barPercentage)
        .Field("_currentFillAmount", &ProgressBar::_currentFillAmount)
        .Field("_maximumFillAmount", &ProgressBar::_maximumFillAmount)
        .Field("_visibilitySettings", &ProgressBar::_visibilitySettings)
        .Field("_configurationFlags", &ProgressBar::_configurationFlags)
        .Field("_chipawayImage", &ProgressBar::_chipawayImage)
        .Field("_chipawayDecreaseColor", &ProgressBar::_chipawayDecreaseColor)
        .Field("_chipawayStartDelay", &ProgressBar::_chipawayStartDelay)
        .Field("_chipawayDecayRate", &ProgressBar::_chipawayDecayRate)
        .Field("_chipawayBarPercentage", &ProgressBar::_chipawayBarPercentage)
        .Field("_flashImage", &ProgressBar::_flashImage)
        .Field("_flashImageActivationType", &ProgressBar::_flashImageActivationType)
        .Field("_flashImageAnimationAlpha", &ProgressBar::_flashImageAnimationAlpha)
        .Field("_flashImageAnimationDuration", &ProgressBar::_flashImageAnimationDuration)
        .Field("_flashImageAnimationEase", &ProgressBar::_flashImageAnimationEase)
        .Field("_gradient", &ProgressBar::_gradient)
        .Field("_shakeDuration", &ProgressBar::_shakeDuration)
        .Field("_shakeMagnitude", &ProgressBar::_shakeMagnitude)
        .Field("_text", &ProgressBar::_text)
        .Field("_textType", &ProgressBar::_textType)
        .Operation("ReduceProgressBarAmount", &ProgressBar::ReduceProgressBarAmount)
        .Operation("IncreaseProgressBarAmount", &ProgressBar::IncreaseProgressBarAmount);
}
ENGINE_DEFINE_TYPE(ProgressBar)

namespace {

// to_chars writes no terminating zero, so the string's length comes from the returned end pointer.
// 50 gives "50" and 12.5 gives "12.5".
std::string Shortest(float value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

void SetFill(const engine::Ref<engine::ui::Image>& image, float amount) {
    if (engine::ui::Image* i = image.Get()) {
        i->SetFillAmount(amount);
    }
}

} // namespace

std::string ProgressBar::BarText(BarTextType textType, float percentage, float amount, float maximum) {
    // The cast cuts the fraction off instead of rounding: 0.555 shows as 55, and 100 appears only
    // when the bar is really full.
    const std::string percent = std::to_string(static_cast<int>(percentage * 100.0f));
    switch (textType) {
    case BarTextType::CurrentPercentage:
        return percent + "%";
    case BarTextType::CurrentPercentageAndTotalPercentage:
        return percent + "/100";
    case BarTextType::CurrentAmount:
        return Shortest(amount);
    case BarTextType::CurrentAmountAndMaxAmount:
        return Shortest(amount) + "/" + Shortest(maximum);
    }
    // Reached only by a value outside the enumeration, which gives an empty text.
    return {};
}

// Switches the object of _barRectTransform, which need not be the one this component sits on;
// without that reference the bar's visibility is left alone.
void ProgressBar::SetBarShown(bool shown) {
    if (engine::RectTransform* bar = _barRectTransform.Get()) {
        bar->Object().SetActive(shown);
    }
}

void ProgressBar::Setup(float startingFillAmount, float maxFillAmount) {
    engine::Tween::KillAll(GetTransform());
    SetBarShown(Has(StartFlags::StartEnabled));

    _maximumFillAmount = maxFillAmount;
    // A start of 150 with a maximum of 100 becomes 100. The maximum must be above 0, for this
    // clamp as well as for the division below.
    _currentFillAmount = std::clamp(startingFillAmount, 0.0f, _maximumFillAmount);
    // Comes after the StartEnabled step so that a full bar is hidden even if it should start
    // shown. The exact comparison works because clamp returns the maximum itself when the start
    // reaches it.
    if (_currentFillAmount == _maximumFillAmount && Has(StartFlags::DisableWhenFull)) {
        SetBarShown(false);
    }

    _barPercentage = _currentFillAmount / _maximumFillAmount;
    // The trailing bar starts level with the fill, so no loss is shown before the first reduction.
    _chipawayBarPercentage = _barPercentage;
    SetFill(_fillImage, _barPercentage);
    SetFill(_chipawayImage, _barPercentage);
    SetFill(_flashImage, _barPercentage);

    if (engine::ui::Image* chipaway = _chipawayImage.Get()) {
        chipaway->SetEnabled(Has(ConfigurationFlags::EnableChipaway));
    }
    // A routine left from earlier use would otherwise go on moving the trailing bar.
    StopChipaway();

    if (engine::ui::Image* flash = _flashImage.Get()) {
        engine::Tween::KillAll(*flash);
        flash->SetEnabled(Has(ConfigurationFlags::EnableFlash));
    }
    if (Has(ConfigurationFlags::EnableGradient)) {
        ApplyGradient();
    }
    if (engine::ui::Text* text = _text.Get()) {
        text->SetEnabled(Has(ConfigurationFlags::EnableText));
    }
    ApplyText();
}

void ProgressBar::ReduceProgressBarAmount(float amount) {
    // Taking 50 from 30 leaves 0. Only the lower end is limited here, so a negative amount could
    // push the fill past the maximum.
    _currentFillAmount = std::max(_currentFillAmount - amount, 0.0f);
    // Brings back a bar that was hidden for being full; a reduction of 0 at full leaves it hidden.
    if (_currentFillAmount < _maximumFillAmount) {
        SetBarShown(true);
    }
    _barPercentage = _currentFillAmount / _maximumFillAmount;
    SetFill(_fillImage, _barPercentage);

    // One routine serves a run of hits: it reads _barPercentage on each pass, so a further
    // reduction just moves the point it shrinks towards.
    if (Has(ConfigurationFlags::EnableChipaway) && !_chipawayInProgress) {
        _chipawayInProgress = true;
        _chipawayRoutine = StartRoutine(StartChipaway());
    }
    if (Has(ConfigurationFlags::EnableFlash) && FlashesOn(ActivationType::OnDecrease)) {
        Flash();
    }
    if (Has(ConfigurationFlags::EnableGradient)) {
        ApplyGradient();
    }
    if (Has(ConfigurationFlags::EnableShake)) {
        if (_isShaking) {
            // Ends the running shake so that two do not move the transform at once.
            engine::Tween::KillAll(GetTransform());
        }
        _isShaking = true;
        engine::ShakeSettings settings;
        settings.vibrato = kShakeVibrato;
        settings.randomness = kShakeRandomness;
        settings.snapping = false;
        settings.fadeOut = true;
        // The callback runs later, so it holds a Ref and checks it instead of capturing a plain
        // pointer to the bar.
        const engine::Ref<ProgressBar> self(this);
        engine::Tween::ShakePosition(GetTransform(), _shakeDuration, _shakeMagnitude, settings)
            .SetLink(*this)
            .OnComplete([self] {
                if (ProgressBar* bar = self.Get()) {
                    bar->_isShaking = false;
                }
            });
    }
    if (Has(ConfigurationFlags::EnableText)) {
        ApplyText();
    }
}

void ProgressBar::IncreaseProgressBarAmount(float amount) {
    // Adding 30 to 90 of 100 gives exactly 100, so the equality test below holds. Only the upper
    // end is limited, so the amount should not be negative.
    _currentFillAmount = std::min(_currentFillAmount + amount, _maximumFillAmount);
    if (_currentFillAmount == _maximumFillAmount && Has(StartFlags::DisableWhenFull)) {
        SetBarShown(false);
    }
    _barPercentage = _currentFillAmount / _maximumFillAmount;
    SetFill(_fillImage, _barPercentage);

    if (Has(ConfigurationFlags::EnableChipaway)) {
        // The trailing bar shows losses only: on a gain it jumps to the new fill, and its routine
        // is stopped.
        _chipawayBarPercentage = _barPercentage;
        SetFill(_chipawayImage, _chipawayBarPercentage);
        StopChipaway();
    }
    if (Has(ConfigurationFlags::EnableFlash) && FlashesOn(ActivationType::OnIncrease)) {
        Flash();
    }
    if (Has(ConfigurationFlags::EnableGradient)) {
        ApplyGradient();
    }
    if (Has(ConfigurationFlags::EnableShake) && _isShaking) {
        engine::Tween::KillAll(GetTransform());
    }
    if (Has(ConfigurationFlags::EnableText)) {
        ApplyText();
    }
}

void ProgressBar::StopChipaway() {
    if (_chipawayRoutine) {
        StopRoutine(_chipawayRoutine);
    }
    _chipawayInProgress = false;
}

// Waits, then lowers the trailing bar step by step until it has passed the fill.
// _chipawayDecayRate must be above 0, or the step is 0 and the loop goes on until StopChipaway
// ends it.
engine::Routine ProgressBar::StartChipaway() {
    co_await engine::Wait::Seconds(_chipawayStartDelay);
    while (_chipawayBarPercentage >= _barPercentage) {
        const float step = engine::Time::DeltaTime() * _chipawayDecayRate;
        _chipawayBarPercentage -= step;
        SetFill(_chipawayImage, _chipawayBarPercentage);
        co_await engine::Wait::Seconds(step);
    }
    // The last step usually overshoots: from 0.52 with a step of 0.03 and a fill of 0.5 it lands
    // on 0.49, and this sets it back to 0.5.
    _chipawayBarPercentage = _barPercentage;
    SetFill(_chipawayImage, _chipawayBarPercentage);
    _chipawayInProgress = false;
    co_await engine::Wait::NextFrame();
}

void ProgressBar::Flash() {
    engine::ui::Image* flash = _flashImage.Get();
    if (flash == nullptr) {
        return;
    }
    flash->SetFillAmount(_barPercentage);
    // An earlier fade has to end before the alpha is raised, or it would keep pulling the new
    // flash down.
    engine::Tween::KillAll(*flash);
    flash->SetAlpha(_flashImageAnimationAlpha);
    engine::Tween::Fade(*flash, 0.0f, _flashImageAnimationDuration).SetEase(_flashImageAnimationEase);
}

// Callers update _barPercentage first, as the colour is picked by it.
void ProgressBar::ApplyGradient() {
    if (engine::ui::Image* fill = _fillImage.Get()) {
        fill->SetColor(_gradient.Evaluate(_barPercentage));
    }
}

void ProgressBar::ApplyText() {
    if (engine::ui::Text* text = _text.Get()) {
        text->SetText(BarText(_textType, _barPercentage, _currentFillAmount, _maximumFillAmount));
    }
}

} // namespace game
