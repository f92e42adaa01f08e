#pragma once
// The message dialog with one OK button. The hacked-save notice cannot be
// closed: its OK button and the background stop working, and the back key is
// ignored while the save is marked as altered.

#include "UIScreen.h"

#include "engine/Handle.h"
#include "engine/ui/UI.h"

#include <string>

namespace game {

class UIInfo : public UIScreen {
    ENGINE_TYPE(UIInfo, UIScreen)
public:
    enum class InfoType {
        Hacked = 0,
        FailedInternetConnection = 1,
        VersionInfo = 2,
        SentFeedback = 3,
        FailedShopItemPurchase = 4,
        FailedToLoadRewardBasedVideoAd = 5,
    };

    UIController::UIType ScreenType() const override { return UIController::UIType::Info; }

    void Hacked();
    void FailedInternetConnection();
    void VersionInfo();
    void SentFeedback();
    void FailedShopItemPurchase();
    void FailedToLoadRewardBasedVideoAd();
    void Setup(InfoType info, const std::string& titleText, const std::string& contentText);

    static std::string FailedShopItemPurchaseContent();

    InfoType CurrentInfo() const { return _info; }
    engine::ui::Text* TitleText() const { return _titleText.Get(); }
    engine::ui::Text* ContentText() const { return _contentText.Get(); }
    engine::ui::Button* OkButton() const { return _okButton.Get(); }

protected:
    void AfterDisplay() override;

private:
    engine::Ref<engine::ui::Text> _titleText;
    engine::Ref<engine::ui::Text> _contentText;
    engine::Ref<engine::ui::Button> _okButton;
    InfoType _info = InfoType::Hacked;
};

} // namespace game
