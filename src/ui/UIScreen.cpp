/*
 * Runs the fixed steps behind showing and hiding a screen: animation first, then the controller's
 * stack, then the derived screen's own hook. The animator and the controller are each optional,
 * and a missing one skips only its own steps.
 */
#include "UIScreen.h"

#include "UIAnimator.h"

#include "engine/Reflect.h"

namespace game {

void UIScreen::Describe(engine::TypeBuilder<UIScreen>& type) {
    type.Operation("Display", &UIScreen::Display).Operation("Hide", &UIScreen::Hide);
}
ENGINE_DEFINE_TYPE(UIScreen)

UIAnimator* UIScreen::GetUIAnimator() const {
    return _uiAnimator.Get();
}

void UIScreen::OnCreated() {
    _uiAnimator = GetComponent<UIAnimator>();
}

void UIScreen::Display(bool displayUIBackground) {
    DisplayProtocol(displayUIBackground);
    AfterDisplay();
}

void UIScreen::Hide(bool hideUIBackground) {
    HideProtocol(hideUIBackground);
    AfterHide();
}

void UIScreen::DisplayProtocol(bool displayUIBackground) {
    if (UIAnimator* animator = _uiAnimator.Get()) {
        if (displayUIBackground) {
            animator->DisplayBackgroundAnimation();
        }
        animator->DisplayAnimation();
    }
    if (UIController* controller = UIController::Instance()) {
        controller->PushUI(ScreenType());
    }
}

void UIScreen::HideProtocol(bool hideUIBackground) {
    UIAnimator* animator = _uiAnimator.Get();
    UIController* controller = UIController::Instance();
    if (hideUIBackground) {
        if (animator != nullptr) {
            animator->HideBackgroundAnimation();
        }
    } else if (controller != nullptr) {
        // Done before PopUI, while this screen still has its entry on the stack.
        controller->SetUIBackgroundToPreviousUI();
    }
    if (animator != nullptr) {
        animator->HideAnimation();
    }
    if (controller != nullptr) {
        // No type is passed, so the pop fits this screen only while its entry is on top; screens
        // have to hide in the reverse order of showing.
        controller->PopUI();
    }
}

} // namespace game
