/*
 * Fills in the credits screen and arranges its buttons. Creation runs the base class's set-up and
 * then the layout step, which moves buttons between containers; the first frame sets the title and
 * switches the two platform texts. The layout step works from the container references and layout
 * fields registered in the type description, and does nothing when the chosen container is
 * missing.
 */
#include "UICredits.h"

#include "engine/Reflect.h"
#include "engine/SceneObject.h"
#include "engine/ui/UI.h"

#include <vector>

namespace game {

void UICredits::Describe(engine::TypeBuilder<UICredits>& type) {
    type.Field("_developerTitleText", &UICredits::_developerTitleText)
        .Field("_androidDeveloperContentText", &UICredits::_androidDeveloperContentText)
        .Field("_iOSDeveloperContentText", &UICredits::_iOSDeveloperContentText)
        .Field("_creditsHorizontalLayoutGroupTransform", &UICredits::_creditsHorizontalLayoutGroupTransform)
        .Field("_creditsVerticalLayoutGroupTransform", &UICredits::_creditsVerticalLayoutGroupTransform)
        .Field("_creditsCustomLayoutGroupTransform", &UICredits::_creditsCustomLayoutGroupTransform)
        .Field("_creditButtonLayout", &UICredits::_creditButtonLayout)
        .Field("_creditButtonLayoutSpacing", &UICredits::_creditButtonLayoutSpacing)
        .Operation("OnValidate", &UICredits::OnValidate);
}
ENGINE_DEFINE_TYPE(UICredits)

void UICredits::OnCreated() {
    UIScreen::OnCreated();
    OnValidate();
}

void UICredits::OnFirstFrame() {
    if (engine::ui::Text* title = _developerTitleText.Get()) {
        title->SetText("Developer");
    }
    // The Android text is shown and the iOS text hidden on every run; no platform is tested here.
    if (engine::ui::Text* android = _androidDeveloperContentText.Get()) {
        android->Object().SetActive(true);
    }
    if (engine::ui::Text* iOS = _iOSDeveloperContentText.Get()) {
        iOS->Object().SetActive(false);
    }
}

// SetCreditButtonLayout only stores its value, so a change made through it moves nothing until
// this runs.
void UICredits::OnValidate() {
    engine::Transform* target = nullptr;
    switch (_creditButtonLayout) {
    case CreditsLayoutType::Horizontal:
        target = _creditsHorizontalLayoutGroupTransform.Get();
        break;
    case CreditsLayoutType::Vertical:
        target = _creditsVerticalLayoutGroupTransform.Get();
        break;
    case CreditsLayoutType::Custom:
        return;
    }
    if (target == nullptr) {
        return;
    }
    // Collected before any move, because reparenting changes the child count that the loop below
    // walks by index. With Vertical chosen, two buttons under the horizontal container and one
    // under the custom one give three moves; those already under the vertical container stay put.
    std::vector<engine::Transform*> buttons;
    for (const engine::Ref<engine::Transform>& container :
         {_creditsHorizontalLayoutGroupTransform, _creditsVerticalLayoutGroupTransform,
          _creditsCustomLayoutGroupTransform}) {
        const engine::Transform* from = container.Get();
        if (from == nullptr || from == target) {
            continue;
        }
        for (int i = 0; i < from->ChildCount(); ++i) {
            buttons.push_back(from->GetChild(i));
        }
    }
    for (engine::Transform* button : buttons) {
        button->SetParent(target, false);
    }
    if (auto* layout = target->Object().GetComponent<engine::ui::LayoutGroup>()) {
        layout->SetSpacing(_creditButtonLayoutSpacing);
    }
}

} // namespace game
