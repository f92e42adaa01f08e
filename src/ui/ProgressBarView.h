/*
 * Holds the state of a bar that is driven by two whole numbers, the current and the maximum
 * amount, which callers pass to SetupProgressBar or UpdateProgressBar. The preset methods are
 * shorthands that feed fixed pairs into UpdateProgressBar. Following a target is set up
 * separately, through a switch, a transform and an offset that are stored independently of each
 * other. The getters hand out stored values and compute nothing.
 */
#pragma once
// A simpler animated bar: the fill amount tweens to each new value, a flash
// overlay fades out, the fill takes a colour from a gradient, and a text
// shows the amounts. It can follow a world object (a health bar over a bot).

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Handle.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"

#include <cstdint>

namespace game {

class ProgressBarView : public engine::Component {
    ENGINE_TYPE(ProgressBarView, engine::Component)
public:
    // The numbers are written out, so a new entry can be placed anywhere in the list without
    // shifting the existing ones.
    enum class BarTextType {
        CurrentPercentage = 0,
        CurrentPercentageAndTotalPercentage = 1,
        CurrentAmount = 2,
        CurrentAmountAndMaxAmount = 3,
    };

    // Jumps to the value without a flash.
    void SetupProgressBar(int currentBarAmount, int maxBarAmount);
    // Takes amounts rather than a fraction: 30 of 120 and 25 of 100 are the same share, but differ
    // for the text types that show amounts.
    void UpdateProgressBar(int currentBarAmount, int maxBarAmount);
    // Only flips the switch. The target and the offset keep their values, so following can be
    // turned off and on again without setting them anew.
    void SetFollowTargetEnabled(bool value) { _barFollowTargetEnabled = value; }
    void SetFollowTargetTargetTransform(engine::Transform* transform) {
        _barFollowTargetTransform = transform;
    }
    void SetFollowTargetTargetBufferPosition(const engine::Vector3& targetBufferPosition) {
        _barFollowTargetBufferPosition = targetBufferPosition;
    }
    // The presets pass their own maximum of 100 as well. A bar set up with a maximum of 50 is
    // given 0 of 100 here, not 0 of 50.
    void SetProgressBarTo0Percent() { UpdateProgressBar(0, 100); }
    void SetProgressBarTo10Percent() { UpdateProgressBar(10, 100); }
    void SetProgressBarTo20Percent() { UpdateProgressBar(20, 100); }
    void SetProgressBarTo30Percent() { UpdateProgressBar(30, 100); }
    void SetProgressBarTo40Percent() { UpdateProgressBar(40, 100); }
    void SetProgressBarTo50Percent() { UpdateProgressBar(50, 100); }
    void SetProgressBarTo60Percent() { UpdateProgressBar(60, 100); }
    void SetProgressBarTo70Percent() { UpdateProgressBar(70, 100); }
    void SetProgressBarTo80Percent() { UpdateProgressBar(80, 100); }
    void SetProgressBarTo90Percent() { UpdateProgressBar(90, 100); }
    void SetProgressBarTo100Percent() { UpdateProgressBar(100, 100); }

    float BarPercentage() const { return _barPercentage; }
    int CurrentBarAmount() const { return _currentBarAmount; }
    int MaxBarAmount() const { return _maxBarAmount; }
    bool BarFlashImageEnabled() const { return _barFlashImageEnabled; }
    float BarAnimationDuration() const { return _barAnimationDuration; }

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::ui::Image> _barImage;
    engine::Ref<engine::ui::Image> _barFillImage;
    engine::Ref<engine::ui::Image> _barFlashImage;
    engine::Ref<engine::ui::Text> _barText;
    bool _barFollowTargetEnabled = true;
    engine::Ref<engine::Transform> _barFollowTargetTransform;
    engine::Vector3 _barFollowTargetBufferPosition;
    float _barAnimationDuration = 0.15f;
    engine::Ease _barAnimationEase = engine::Ease::Linear;
    bool _barFlashImageEnabled = true;
    float _barFlashImageAnimationAlpha = 1.0f;
    // The flash has its own length and ease. Their defaults equal those of the bar animation, but
    // changing one pair does not change the other.
    float _barFlashImageAnimationDuration = 0.15f;
    engine::Ease _barFlashImageAnimationEase = engine::Ease::Linear;
    engine::Color _barSourceColor = engine::Color::White();
    bool _barGradientEnabled = true;
    engine::Gradient _barGradient;
    bool _barTextEnabled = true;
    BarTextType _barTextType = BarTextType::CurrentPercentage;
    // 0 to 1.
    float _barFillAmountOnStart = 1.0f;
    float _barPercentage = 1.0f;
    std::int32_t _currentBarAmount = 50;
    std::int32_t _maxBarAmount = 100;
    // Kept as members so that a running animation can still be reached when the next value
    // arrives, and one for each image so that they can be handled apart.
    engine::Sequence _barImageAnimationSequence;
    engine::Sequence _barFillImageAnimationSequence;
    engine::Sequence _barFlashImageAnimationSequence;
};

} // namespace game
