/*
 * Places or scales one element by orientation, checking the controller's orientation on enable and
 * again on every frame instead of waiting for an event.
 */
#include "UIOrientationLayout.h"

#include "UIController.h"

#include "engine/Reflect.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"

namespace game {

void UIOrientationLayout::Describe(engine::TypeBuilder<UIOrientationLayout>& type) {
    type.Field("_portraitAnchoredPosition", &UIOrientationLayout::_portraitAnchoredPosition)
        .Field("_landscapeAnchoredPosition", &UIOrientationLayout::_landscapeAnchoredPosition)
        .Field("_scaleOnly", &UIOrientationLayout::_scaleOnly)
        .Field("_portraitScale", &UIOrientationLayout::_portraitScale)
        .Field("_landscapeScale", &UIOrientationLayout::_landscapeScale);
}
ENGINE_DEFINE_TYPE(UIOrientationLayout)

void UIOrientationLayout::OnEnabled() {
    // An empty optional equals neither true nor false, so the next Apply sets the position again
    // even if the orientation is the same as before.
    _portraitApplied.reset();
    Apply();
}

void UIOrientationLayout::OnFrame() {
    Apply();
}

void UIOrientationLayout::Apply() {
    const UIController* controller = UIController::Instance();
    engine::RectTransform* rect = Object().GetRectTransform();
    if (controller == nullptr || rect == nullptr) {
        // Nothing is marked as applied here, so a later frame tries again once both exist.
        return;
    }
    const bool portrait = controller->DeviceOrientation() == UIController::DeviceOrientationType::Portrait;
    if (_scaleOnly) {
        // Every frame: a screen's display animation puts its panel back to
        // full size as it starts.
        const engine::Vector2 scale = portrait ? _portraitScale : _landscapeScale;
        const engine::Vector3 wanted{scale.x, scale.y, 1.0f};
        if (rect->LocalScale() != wanted) {
            rect->SetLocalScale(wanted);
        }
        return;
    }
    // The position is set once per orientation change, so other code may move the element in
    // between.
    if (_portraitApplied == portrait) {
        return;
    }
    _portraitApplied = portrait;
    rect->SetAnchoredPosition(portrait ? _portraitAnchoredPosition : _landscapeAnchoredPosition);
}

} // namespace game
