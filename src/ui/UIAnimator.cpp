/*
 * Moves one screen's panel in and out, together with the background that it gets from
 * UIController. OnCreated finds both and caches them; the two panel animations work on the cached
 * panel, stop its old tweens and then start new ones. DisplayUI and HideUI set the position
 * directly and can search for the panel themselves. The background is not tweened but reparented
 * and placed at once. Each call finds the panel at the position and scale the last one left, so
 * DisplayAnimation resets both where it needs to.
 */
#include "UIAnimator.h"

#include "UIController.h"

#include "engine/Reflect.h"
#include "engine/SceneObject.h"
#include "engine/tween/Tween.h"

#include <algorithm>

namespace game {

// The panel, background and button references are not registered as fields, because OnCreated
// looks them up.
void UIAnimator::Describe(engine::TypeBuilder<UIAnimator>& type) {
    type.Field("_displayAnimation", &UIAnimator::_displayAnimation)
        .Field("_hideAnimation", &UIAnimator::_hideAnimation)
        .Field("_displayEase", &UIAnimator::_displayEase)
        .Field("_hideEase", &UIAnimator::_hideEase)
        .Field("_displayDuration", &UIAnimator::_displayDuration)
        .Field("_hideDuration", &UIAnimator::_hideDuration)
        .Operation("DisplayAnimation", &UIAnimator::DisplayAnimation)
        .Operation("HideAnimation", &UIAnimator::HideAnimation)
        .Operation("DisplayBackgroundAnimation", &UIAnimator::DisplayBackgroundAnimation)
        .Operation("HideBackgroundAnimation", &UIAnimator::HideBackgroundAnimation)
        .Operation("DisplayUI", &UIAnimator::DisplayUI)
        .Operation("HideUI", &UIAnimator::HideUI)
        .Operation("DisplayUIAndHideOthers", &UIAnimator::DisplayUIAndHideOthers);
}
ENGINE_DEFINE_TYPE(UIAnimator)

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kOff = UIAnimator::kHiddenOffset;
// Works out to (0, -1000), the same point where a CenterToBottom slide ends.
const Vector2 kHiddenPosition{0.0f, -kOff};

// Shrinks the panel to nothing. An ease that overshoots (out-back, the
// default) would carry the scale below zero and draw the panel mirrored for a
// frame or two, so the scale stops at zero.
engine::Tween ShrinkToNothing(engine::RectTransform& panel, float duration) {
    // The lambdas run after this function has returned, so they hold a copy of this pointer, and
    // the panel has to live as long as the tween does.
    engine::RectTransform* target = &panel;
    // Built from a getter and a setter instead of Tween::Scale so that each value can be clamped
    // on its way in. SetTarget ties the tween to the panel, which lets StopPanelTweens find it.
    return engine::Tween::Vector3To([target] { return target->LocalScale(); },
                                    [target](const Vector3& scale) {
                                        // Each axis is clamped by itself: an eased value of -0.1
                                        // is written as 0, while 0.3 passes unchanged.
                                        target->SetLocalScale({std::max(scale.x, 0.0f), std::max(scale.y, 0.0f),
                                                               std::max(scale.z, 0.0f)});
                                    },
                                    Vector3::Zero(), duration)
        .SetTarget(panel);
}

} // namespace

void UIAnimator::OnCreated() {
    if (const UIController* controller = UIController::Instance()) {
        _backgroundRectTransform = controller->UIBackgroundRectTransform();
        if (const engine::SceneObject* background = controller->UIBackgroundGO()) {
            _backgroundButton = background->GetComponent<engine::ui::Button>();
        }
    }
    // Has to follow the background lookup. FirstChildRect skips the child stored as the
    // background, and with that reference still empty it could take the background for the panel.
    _uiRectTransform = FirstChildRect();
}

engine::RectTransform* UIAnimator::FirstChildRect() const {
    const engine::Transform& self = GetTransform();
    const engine::RectTransform* background = _backgroundRectTransform.Get();
    for (int i = 0; i < self.ChildCount(); ++i) {
        engine::Transform* child = self.GetChild(i);
        // The shared background sits first under the screen while it is shown;
        // the panel is the first child besides it.
        if (child == background) {
            continue;
        }
        // Only the first child besides the background is considered; if it has no rect transform,
        // later children are not tried.
        return child->Object().GetRectTransform();
    }
    return nullptr;
}

void UIAnimator::StopPanelTweens(engine::RectTransform& panel) const {
    // This also has to catch the delayed shrink that a ScaleNormalToBigAtCenter hide leaves
    // waiting, or a panel shown again in that time would vanish.
    engine::Tween::KillAll(panel);
}

void UIAnimator::DisplayAnimation() {
    engine::RectTransform* panel = _uiRectTransform.Get();
    if (panel == nullptr) {
        return;
    }
    StopPanelTweens(*panel);
    // A hide by scaling ends at scale zero, and a slide does not change the scale, so without this
    // line the panel would slide in unseen. The scale cases below set their own start value.
    panel->SetLocalScale(Vector3::One());
    engine::Tween tween;
    switch (_displayAnimation) {
    case DisplayAnimationType::TopToCenter:
    case DisplayAnimationType::RightToCenter:
    case DisplayAnimationType::BottomToCenter:
    case DisplayAnimationType::LeftToCenter: {
        // Indexed by the enum value, so the order has to stay top, right, bottom, left.
        // RightToCenter is 1 and starts at (1000, 0).
        const Vector2 starts[] = {{0.0f, kOff}, {kOff, 0.0f}, {0.0f, -kOff}, {-kOff, 0.0f}};
        panel->SetAnchoredPosition(starts[static_cast<int>(_displayAnimation)]);
        tween = engine::Tween::MoveAnchored(*panel, Vector2::Zero(), _displayDuration);
        break;
    }
    case DisplayAnimationType::ScaleSmallToNormalAtCenter:
        // An earlier slide or HideUI may have left the panel off centre, and the scale tween does
        // not move it back.
        panel->SetAnchoredPosition(Vector2::Zero());
        panel->SetLocalScale(Vector3::Zero());
        tween = engine::Tween::Scale(*panel, Vector3::One(), _displayDuration);
        break;
    case DisplayAnimationType::ScaleBigToNormalAtCenter:
        panel->SetAnchoredPosition(Vector2::Zero());
        panel->SetLocalScale({2.0f, 2.0f, 1.0f});
        tween = engine::Tween::Scale(*panel, Vector3::One(), _displayDuration);
        break;
    }
    // Each case has assigned its tween by now, so ease and clock are set once for all. The default
    // out-back ease runs past its end value, so a growing panel is briefly larger than normal.
    tween.SetEase(_displayEase).SetUpdate(engine::TweenClock::Unscaled);
}

void UIAnimator::HideAnimation() {
    engine::RectTransform* panel = _uiRectTransform.Get();
    if (panel == nullptr) {
        return;
    }
    // A display that is still running would write the same position or scale as the hide. No start
    // value is set afterwards, so the hide begins from where the panel is now.
    StopPanelTweens(*panel);
    engine::Tween tween;
    switch (_hideAnimation) {
    case HideAnimationType::CenterToTop:
    case HideAnimationType::CenterToRight:
    case HideAnimationType::CenterToBottom:
    case HideAnimationType::CenterToLeft: {
        // Indexed like the starts in DisplayAnimation: CenterToLeft is 3 and ends at (-1000, 0).
        const Vector2 ends[] = {{0.0f, kOff}, {kOff, 0.0f}, {0.0f, -kOff}, {-kOff, 0.0f}};
        tween = engine::Tween::MoveAnchored(*panel, ends[static_cast<int>(_hideAnimation)], _hideDuration);
        break;
    }
    case HideAnimationType::ScaleNormalToSmallAtCenter:
        tween = ShrinkToNothing(*panel, _hideDuration);
        break;
    case HideAnimationType::ScaleNormalToBigAtCenter:
        // This tween gets its ease and clock after the switch. The second one is not stored, so it
        // has to set the unscaled clock itself. Its delay equals the length of the growth, 0.09
        // seconds by default, so the panel is cleared just as the growth ends.
        tween = engine::Tween::Scale(*panel, {2.0f, 2.0f, 1.0f}, _hideDuration);
        // Grown to twice its size, it then vanishes at once.
        engine::Tween::Scale(*panel, Vector3::Zero(), 0.0f)
            .SetDelay(_hideDuration)
            .SetUpdate(engine::TweenClock::Unscaled);
        break;
    }
    tween.SetEase(_hideEase).SetUpdate(engine::TweenClock::Unscaled);
}

void UIAnimator::DisplayBackgroundAnimation() {
    engine::RectTransform* background = _backgroundRectTransform.Get();
    if (background == nullptr) {
        return;
    }
    // Takes the background away from the screen that had it before. As first sibling it becomes
    // child 0 here, which is why FirstChildRect has to skip it.
    background->SetParent(&GetTransform(), false);
    background->SetAsFirstSibling();
    if (engine::ui::Button* button = _backgroundButton.Get()) {
        button->SetInteractable(true);
    }
    background->SetAnchoredPosition(Vector2::Zero());
}

void UIAnimator::HideBackgroundAnimation() {
    // The button is switched off even if the rect is missing. The background keeps its parent and
    // stays parked under this screen until a screen displays it again.
    if (engine::ui::Button* button = _backgroundButton.Get()) {
        button->SetInteractable(false);
    }
    if (engine::RectTransform* background = _backgroundRectTransform.Get()) {
        background->SetAnchoredPosition(kHiddenPosition);
    }
}

void UIAnimator::DisplayUI() {
    // Searches anew instead of using the cached panel, so it does not depend on OnCreated having
    // run. Only the position is set; scale and running tweens are left as they are.
    if (engine::RectTransform* panel = FirstChildRect()) {
        panel->SetAnchoredPosition(Vector2::Zero());
    }
}

void UIAnimator::HideUI() {
    engine::RectTransform* panel = _uiRectTransform.Get();
    // The cached panel is preferred, and the search is needed only while OnCreated has not filled
    // it.
    if (panel == nullptr) {
        panel = FirstChildRect();
    }
    if (panel != nullptr) {
        panel->SetAnchoredPosition(kHiddenPosition);
    }
}

void UIAnimator::DisplayUIAndHideOthers() {
    if (UIController* controller =
            Object().GetComponentInParent<UIController>(engine::IncludeInactive::Yes)) {
        // Hiding has to come first: it covers this screen as well, so in the reverse order the
        // panel would be parked again right after being shown.
        controller->HideAllUI();
    }
    DisplayUI();
}

} // namespace game
