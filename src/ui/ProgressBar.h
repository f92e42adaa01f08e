#pragma once
// A fill bar with optional parts, each switched on by a configuration bit: a
// trailing "chip-away" bar that waits, then shrinks to meet the fill after a
// reduction; a flash overlay on a change; a fill colour from a gradient; a
// shake on a reduction; and a text. The bar object can start hidden and hide
// itself when full. A maximum of 0 is not allowed (the percentage divides by
// it).

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Handle.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"

#include <cstdint>
#include <string>

namespace game {

class ProgressBar : public engine::Component {
    ENGINE_TYPE(ProgressBar, engine::Component)
public:
    enum class ConfigurationFlags : std::uint32_t {
        EnableChipaway = 1,
        EnableFlash = 2,
        EnableGradient = 4,
        EnableShake = 8,
        EnableText = 16,
    };
    enum class StartFlags : std::uint32_t { StartEnabled = 1, DisableWhenFull = 2 };
    enum class ActivationType : std::uint32_t { OnIncrease = 1, OnDecrease = 2 };
    enum class BarTextType {
        CurrentPercentage = 0,
        CurrentPercentageAndTotalPercentage = 1,
        CurrentAmount = 2,
        CurrentAmountAndMaxAmount = 3,
    };

    static constexpr int kShakeVibrato = 10;
    static constexpr float kShakeRandomness = 90.0f;

    void Setup(float startingFillAmount, float maxFillAmount);
    void ReduceProgressBarAmount(float amount);
    void IncreaseProgressBarAmount(float amount);
    engine::Routine StartChipaway();

    // The text for `textType`; `amount` and `maximum` in their shortest decimal form.
    static std::string BarText(BarTextType textType, float percentage, float amount, float maximum);

    float BarPercentage() const { return _barPercentage; }
    float CurrentFillAmount() const { return _currentFillAmount; }
    float MaximumFillAmount() const { return _maximumFillAmount; }
    float ChipawayBarPercentage() const { return _chipawayBarPercentage; }
    bool ChipawayInProgress() const { return _chipawayInProgress; }
    bool IsShaking() const { return _isShaking; }

private:
    bool Has(ConfigurationFlags flag) const {
        return (static_cast<std::uint32_t>(_configurationFlags) & static_cast<std::uint32_t>(flag)) != 0;
    }
    bool Has(StartFlags flag) const {
        return (static_cast<std::uint32_t>(_visibilitySettings) & static_cast<std::uint32_t>(flag)) != 0;
    }
    bool FlashesOn(ActivationType change) const {
        return (static_cast<std::uint32_t>(_flashImageActivationType) & static_cast<std::uint32_t>(change)) !=
               0;
    }
    void SetBarShown(bool shown);
    void Flash();
    void ApplyGradient();
    void ApplyText();
    void StopChipaway();

    engine::Ref<engine::RectTransform> _barRectTransform;
    engine::Ref<engine::ui::Image> _fillImage;
    float _barPercentage = 1.0f;
    float _currentFillAmount = 50.0f;
    float _maximumFillAmount = 100.0f;
    StartFlags _visibilitySettings{};
    ConfigurationFlags _configurationFlags{};
    engine::Ref<engine::ui::Image> _chipawayImage;
    // Designer data; the trailing image keeps its own colour.
    engine::Color _chipawayDecreaseColor{1.0f, 0.0f, 0.0f, 1.0f};
    // At least 0.
    float _chipawayStartDelay = 0.5f;
    // Fraction of the whole bar per second, 0.0000001 to 1.
    float _chipawayDecayRate = 0.1f;
    bool _chipawayInProgress = false;
    float _chipawayBarPercentage = 1.0f;
    engine::Ref<engine::ui::Image> _flashImage;
    ActivationType _flashImageActivationType{};
    // 0 to 1.
    float _flashImageAnimationAlpha = 1.0f;
    // At least 0.
    float _flashImageAnimationDuration = 0.15f;
    engine::Ease _flashImageAnimationEase = engine::Ease::Linear;
    engine::Gradient _gradient;
    bool _isShaking = false;
    // 0 to 10.
    float _shakeDuration = 0.0f;
    // 0 to 1.
    float _shakeMagnitude = 0.0f;
    engine::Ref<engine::ui::Text> _text;
    BarTextType _textType = BarTextType::CurrentPercentage;

    engine::RoutineHandle _chipawayRoutine;
};

} // namespace game
