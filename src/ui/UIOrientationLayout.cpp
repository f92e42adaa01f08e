#include "UIOrientationLayout.h"

#include "UIController.h"

#include "engine/Reflect.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"

namespace game {

void UIOrientationLayout::Describe(engine::TypeBuilder<UIOrientationLayout>& type) {
    type.Field("_portraitAnchoredPosition", &UIOrientationLayout::_portraitAnchoredPosition)
        .Field("_landscapeAnchoredPosition", &UIOrientationLayout::_landscapeAnchoredPosition);
}
ENGINE_DEFINE_TYPE(UIOrientationLayout)

void UIOrientationLayout::OnEnabled() {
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
        return;
    }
    const bool portrait = controller->DeviceOrientation() == UIController::DeviceOrientationType::Portrait;
    if (_portraitApplied == portrait) {
        return;
    }
    _portraitApplied = portrait;
    rect->SetAnchoredPosition(portrait ? _portraitAnchoredPosition : _landscapeAnchoredPosition);
}

} // namespace game
