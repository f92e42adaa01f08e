#pragma once
// Shows and hides one screen's panel and the shared background with a slide
// or a scale. Hidden things park far below the centre rather than being
// switched off, so their layout stays ready. The tweens run on real time:
// the pause and game-over screens must animate while game time stands still.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"

namespace game {

class UIAnimator : public engine::Component {
    ENGINE_TYPE(UIAnimator, engine::Component)
public:
    enum class DisplayAnimationType {
        TopToCenter = 0,
        RightToCenter = 1,
        BottomToCenter = 2,
        LeftToCenter = 3,
        ScaleSmallToNormalAtCenter = 4,
        ScaleBigToNormalAtCenter = 5,
    };
    enum class HideAnimationType {
        CenterToTop = 0,
        CenterToRight = 1,
        CenterToBottom = 2,
        CenterToLeft = 3,
        ScaleNormalToSmallAtCenter = 4,
        ScaleNormalToBigAtCenter = 5,
    };

    // Where hidden panels and the hidden background rest, and how far the slides travel.
    static constexpr float kHiddenOffset = 1000.0f;

    void DisplayAnimation();
    void HideAnimation();
    void DisplayBackgroundAnimation();
    void HideBackgroundAnimation();
    // At once, without a tween.
    void DisplayUI();
    void HideUI();
    // Hides every screen of the controller above, then shows this one (a designer tool).
    void DisplayUIAndHideOthers();

    DisplayAnimationType CurrentDisplayAnimation() const { return _displayAnimation; }
    HideAnimationType CurrentHideAnimation() const { return _hideAnimation; }
    void SetDisplayAnimation(DisplayAnimationType animation) { _displayAnimation = animation; }
    void SetHideAnimation(HideAnimationType animation) { _hideAnimation = animation; }
    engine::RectTransform* UIRectTransform() const { return _uiRectTransform.Get(); }
    engine::RectTransform* BackgroundRectTransform() const { return _backgroundRectTransform.Get(); }
    engine::Ease DisplayEase() const { return _displayEase; }
    engine::Ease HideEase() const { return _hideEase; }
    float DisplayDuration() const { return _displayDuration; }
    float HideDuration() const { return _hideDuration; }

protected:
    void OnCreated() override;

private:
    // The panel: the screen object's first child.
    engine::RectTransform* FirstChildRect() const;
    // Stops the panel's running moves, so a hide that is still playing cannot
    // land after a display that started later.
    void StopPanelTweens(engine::RectTransform& panel) const;

    DisplayAnimationType _displayAnimation = DisplayAnimationType::ScaleSmallToNormalAtCenter;
    HideAnimationType _hideAnimation = HideAnimationType::ScaleNormalToSmallAtCenter;
    engine::Ref<engine::RectTransform> _backgroundRectTransform;
    engine::Ref<engine::RectTransform> _uiRectTransform;
    engine::Ref<engine::ui::Button> _backgroundButton;
    engine::Ease _displayEase = engine::Ease::OutBack;
    engine::Ease _hideEase = engine::Ease::OutBack;
    // 0 to 0.14.
    float _displayDuration = 0.14f;
    // 0 to 0.09.
    float _hideDuration = 0.09f;
};

} // namespace game
