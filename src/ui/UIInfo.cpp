/*
 * Fills one shared dialog with a title and a message, then asks the screen controller to show it.
 * Each message method calls Setup first and Open second, and the order matters because
 * AfterDisplay reads the message type that Setup stored. Only the hacked-save message gets extra
 * work there, which disables the OK button and the background.
 */
#include "UIInfo.h"

#include "common/ColorExtension.h"
#include "flow/GameController.h"

#include "engine/Application.h"
#include "engine/Reflect.h"

#include <algorithm>
#include <cctype>

namespace game {

void UIInfo::Describe(engine::TypeBuilder<UIInfo>& type) {
    type.Field("_titleText", &UIInfo::_titleText)
        .Field("_contentText", &UIInfo::_contentText)
        .Field("_okButton", &UIInfo::_okButton)
        .Field("_info", &UIInfo::_info)
        .Operation("Hacked", &UIInfo::Hacked)
        .Operation("FailedInternetConnection", &UIInfo::FailedInternetConnection)
        .Operation("VersionInfo", &UIInfo::VersionInfo)
        .Operation("SentFeedback", &UIInfo::SentFeedback)
        .Operation("FailedShopItemPurchase", &UIInfo::FailedShopItemPurchase)
        .Operation("FailedToLoadRewardBasedVideoAd", &UIInfo::FailedToLoadRewardBasedVideoAd);
}
ENGINE_DEFINE_TYPE(UIInfo)

namespace {

void Open() {
    if (UIController* controller = UIController::Instance()) {
        controller->DisplayUIInfo();
    }
}

} // namespace

// Builds the text from the game's currency: a currency named "Gem" gives "gems", wrapped in a
// colour tag made from its display colour. Without a game controller the colour is white and the
// word is empty.
std::string UIInfo::FailedShopItemPurchaseContent() {
    const GameController* game = GameController::Instance();
    const engine::Color color = game != nullptr ? game->CurrencyDisplayColor() : engine::Color::White();
    std::string word = game != nullptr ? game->CurrencyName() : std::string();
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, and a plain char can hold such values.
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return "Purchase failed, not enough <#" + ColorExtension::ColorToHex(color) + ">" + word + "s</color>.";
}

void UIInfo::Hacked() {
    Setup(InfoType::Hacked, "Hacked", "Change save file back to original data!");
    Open();
}

void UIInfo::FailedInternetConnection() {
    Setup(InfoType::FailedInternetConnection, "Rewarded Ad",
          "Please check your internet connection and try again.");
    Open();
}

void UIInfo::VersionInfo() {
    Setup(InfoType::VersionInfo, "Version", "v" + engine::Application::Version());
    Open();
}

void UIInfo::SentFeedback() {
    Setup(InfoType::SentFeedback, "Feedback", "Successfully sent. Thank you for the feedback!");
    Open();
}

void UIInfo::FailedShopItemPurchase() {
    Setup(InfoType::FailedShopItemPurchase, "Purchase", FailedShopItemPurchaseContent());
    Open();
}

void UIInfo::FailedToLoadRewardBasedVideoAd() {
    Setup(InfoType::FailedToLoadRewardBasedVideoAd, "Rewarded Ad",
          "Rewarded ad is not available. Please try again later!");
    Open();
}

void UIInfo::Setup(InfoType info, const std::string& titleText, const std::string& contentText) {
    // Stored even when a text reference is empty, since AfterDisplay depends on this and not on
    // the texts.
    _info = info;
    if (engine::ui::Text* title = _titleText.Get()) {
        title->SetText(titleText);
    }
    if (engine::ui::Text* content = _contentText.Get()) {
        content->SetText(contentText);
    }
}

void UIInfo::AfterDisplay() {
    // Hacked is also the initial value of _info, so a dialog shown before any Setup call is
    // treated as the hacked notice.
    if (_info != InfoType::Hacked) {
        return;
    }
    // The notice stays until the game restarts with a valid save.
    if (engine::ui::Button* ok = _okButton.Get()) {
        ok->SetInteractable(false);
    }
    if (UIController* controller = UIController::Instance()) {
        controller->RemoveUIBackgroundButtonListeners();
    }
}

} // namespace game
