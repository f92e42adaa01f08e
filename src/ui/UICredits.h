#pragma once
// The credits screen: the developer title and texts, and the credit buttons,
// which sit in one of three containers by the layout setting.

#include "UIScreen.h"

#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/ui/UI.h"

namespace game {

class UICredits : public UIScreen {
    ENGINE_TYPE(UICredits, UIScreen)
public:
    enum class CreditsLayoutType { Horizontal = 0, Vertical = 1, Custom = 2 };

    UIController::UIType ScreenType() const override { return UIController::UIType::Credits; }

    // Gathers the credit buttons of all three containers into the container of
    // the layout and gives it the layout's spacing (Custom moves nothing). Run
    // when the settings change and when the screen is created, so a layout set
    // in the scene data takes effect.
    void OnValidate();

    CreditsLayoutType CreditButtonLayout() const { return _creditButtonLayout; }
    void SetCreditButtonLayout(CreditsLayoutType layout) { _creditButtonLayout = layout; }
    engine::ui::Text* DeveloperTitleText() const { return _developerTitleText.Get(); }
    engine::ui::Text* AndroidDeveloperContentText() const { return _androidDeveloperContentText.Get(); }
    engine::ui::Text* IOSDeveloperContentText() const { return _iOSDeveloperContentText.Get(); }
    engine::Transform* CreditsHorizontalLayoutGroupTransform() const {
        return _creditsHorizontalLayoutGroupTransform.Get();
    }
    engine::Transform* CreditsVerticalLayoutGroupTransform() const {
        return _creditsVerticalLayoutGroupTransform.Get();
    }
    engine::Transform* CreditsCustomLayoutGroupTransform() const {
        return _creditsCustomLayoutGroupTransform.Get();
    }

protected:
    void OnCreated() override;
    void OnFirstFrame() override;

private:
    engine::Ref<engine::ui::Text> _developerTitleText;
    engine::Ref<engine::ui::Text> _androidDeveloperContentText;
    engine::Ref<engine::ui::Text> _iOSDeveloperContentText;
    engine::Ref<engine::Transform> _creditsHorizontalLayoutGroupTransform;
    engine::Ref<engine::Transform> _creditsVerticalLayoutGroupTransform;
    engine::Ref<engine::Transform> _creditsCustomLayoutGroupTransform;
    CreditsLayoutType _creditButtonLayout = CreditsLayoutType::Horizontal;
    float _creditButtonLayoutSpacing = 0.0f;
};

} // namespace game
