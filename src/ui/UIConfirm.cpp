/*
 * Puts one of several yes-or-no questions to the player and carries out the matching action when
 * the answer is yes. An opening operation plays the click, stores the question and its texts
 * through Setup, and then asks UIController to show the dialog. Yes later switches on the stored
 * question, so Setup has to run before it. The controllers are looked up afresh on each call and
 * tested for null, so a scene without one skips that step or gets a default colour, word or
 * amount.
 */
#include "UIConfirm.h"

#include "UIMainMenu.h"
#include "UIOptions.h"

#include "common/ColorExtension.h"
#include "flow/GameController.h"
#include "save/SaveGameController.h"
#include "services/AudioController.h"

#include "engine/Application.h"
#include "engine/Reflect.h"

#include <algorithm>
#include <cctype>

namespace game {

void UIConfirm::Describe(engine::TypeBuilder<UIConfirm>& type) {
    type.Field("_titleText", &UIConfirm::_titleText)
        .Field("_contentText", &UIConfirm::_contentText)
        .Field("_confirm", &UIConfirm::_confirm)
        .Operation("QuitApplication", &UIConfirm::QuitApplication)
        .Operation("EnableTutorial", &UIConfirm::EnableTutorial)
        .Operation("ResetGame", &UIConfirm::ResetGame)
        .Operation("RewardBasedVideoAdCurrency", &UIConfirm::RewardBasedVideoAdCurrency)
        .Operation("Yes", &UIConfirm::Yes);
}
ENGINE_DEFINE_TYPE(UIConfirm)

namespace {

void PlayButtonClick() {
    if (AudioController* audio = AudioController::Instance()) {
        audio->PlaySoundEffect(AudioController::SoundEffectType::ButtonClick);
    }
}

engine::Color WarningColor() {
    const GameController* game = GameController::Instance();
    return game != nullptr ? game->WarningColor() : engine::Color::White();
}

engine::Color CurrencyColor() {
    const GameController* game = GameController::Instance();
    return game != nullptr ? game->CurrencyDisplayColor() : engine::Color::White();
}

std::string CurrencyWord() {
    const GameController* game = GameController::Instance();
    std::string word = game != nullptr ? game->CurrencyName() : std::string();
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return word;
}

// Returns the opening half of the tag only. The callers append the coloured words and "</color>"
// themselves.
std::string ColorTag(const engine::Color& color) {
    return "<#" + ColorExtension::ColorToHex(color) + ">";
}

} // namespace

std::string UIConfirm::QuitApplicationContent() {
    return "Would you like to " + ColorTag(WarningColor()) + "exit the game</color>?";
}

std::string UIConfirm::ResetGameContent() {
    return "Are you sure you want to " + ColorTag(WarningColor()) + "reset the game</color>?";
}

// The plural is made by adding an "s" to the lower-case currency name: an amount of 50 and the
// name "Coin" give "50 coins" inside the colour tag.
std::string UIConfirm::RewardBasedVideoAdCurrencyContent() {
    return "View this ad to receive " + ColorTag(CurrencyColor()) +
           std::to_string(RewardBasedVideoCoinAmount()) + " " + CurrencyWord() + "s</color>?";
}

void UIConfirm::QuitApplication() {
    PlayButtonClick();
    Setup(ConfirmType::QuitApplication, "Exit Game", QuitApplicationContent());
    if (UIController* controller = UIController::Instance()) {
        controller->DisplayUIConfirm();
    }
}

void UIConfirm::EnableTutorial() {
    PlayButtonClick();
    Setup(ConfirmType::EnableTutorial, "Display Tutorial",
          "Would you like the tutorial to be played on the next game play?");
    if (UIController* controller = UIController::Instance()) {
        controller->DisplayUIConfirm();
    }
}

void UIConfirm::ResetGame() {
    PlayButtonClick();
    Setup(ConfirmType::ResetGame, "Reset Game", ResetGameContent());
    if (UIController* controller = UIController::Instance()) {
        controller->DisplayUIConfirm();
    }
}

void UIConfirm::RewardBasedVideoAdCurrency() {
    PlayButtonClick();
    Setup(ConfirmType::RewardBasedVideoAdCurrency, "Reward Video Ad", RewardBasedVideoAdCurrencyContent());
    if (UIController* controller = UIController::Instance()) {
        controller->DisplayUIConfirm();
    }
}

// The question is stored even when a text reference is empty, so Yes still acts on the question
// asked last.
void UIConfirm::Setup(ConfirmType confirm, const std::string& titleText, const std::string& contentText) {
    _confirm = confirm;
    if (engine::ui::Text* title = _titleText.Get()) {
        title->SetText(titleText);
    }
    if (engine::ui::Text* content = _contentText.Get()) {
        content->SetText(contentText);
    }
}

// Closes from the top down: first the dialog together with the modal background, then the options
// screen without it. Only then does the main menu open, and the player's visibility is set last,
// so the menu's setting is the one that holds.
void UIConfirm::CloseToMainMenu() {
    UIController* controller = UIController::Instance();
    Hide(true);
    if (controller == nullptr) {
        return;
    }
    if (game::UIOptions* options = controller->UIOptions()) {
        options->Hide(false);
    }
    if (game::UIMainMenu* mainMenu = controller->UIMainMenu()) {
        mainMenu->Display(false);
    }
    controller->SetPlayerVisibleFor(UIController::UIType::MainMenu);
}

void UIConfirm::Yes() {
    SaveGameController* save = SaveGameController::Instance();
    UIController* controller = UIController::Instance();
    switch (_confirm) {
    case ConfirmType::QuitApplication:
        engine::Application::Quit();
        return;
    case ConfirmType::EnableTutorial:
        if (save != nullptr) {
            // The flag has to change before SaveAfterChange runs, or the save would miss it.
            save->SaveGameData().TutorialEnabled = true;
            save->SaveAfterChange();
        }
        CloseToMainMenu();
        PlayButtonClick();
        return;
    case ConfirmType::ResetGame:
        // The running game is reset first and the stored data after it. Score and coins go to 0
        // over kResetCountDuration, a quarter of a second, instead of jumping.
        if (GameController* game = GameController::Instance()) {
            game->ResetGameCounters();
            game->SetScore(0, kResetCountDuration);
            game->SetCoin(0, kResetCountDuration);
        }
        if (save != nullptr) {
            save->SaveGameData().ResetGame();
            save->SaveAfterChange();
        }
        CloseToMainMenu();
        if (controller != nullptr) {
            // Comes after the save data is reset, so the options screen refreshes from the new
            // state. The call also brings the ad offer back at once, without waiting for its
            // countdown.
            controller->EnableRewardBasedVideoAdPlus(true);
            if (game::UIOptions* options = controller->UIOptions()) {
                options->UpdateGameUI();
            }
        }
        PlayButtonClick();
        return;
    case ConfirmType::RewardBasedVideoAdCurrency: {
        if (controller == nullptr) {
            return;
        }
        // Read before the dialog closes, so the choice below rests on the screen that lay under
        // it. UIHide plays the click itself, which is why this case has no click of its own.
        const UIController::UIType underneath = controller->PreviousUI();
        controller->UIHide();
        DisplayRewardBasedVideo();
        using UIType = UIController::UIType;
        // HideDialogOver has already applied this for a menu screen while closing the dialog. It
        // is applied again after the video call, so the menu's setting is the last one made. Over
        // other screens the visibility stays as it is.
        if (underneath == UIType::MainMenu || underneath == UIType::Options ||
            underneath == UIType::Credits || underneath == UIType::Shop) {
            controller->SetPlayerVisibleFor(underneath);
        }
        return;
    }
    }
}

// Waits for the ad layer (above the screens, answering through a link); the
// coins will come with the video's reward.
void UIConfirm::DisplayRewardBasedVideo() {}

// The ad layer's amount once it answers; meanwhile what the game controller pays.
int UIConfirm::RewardBasedVideoCoinAmount() {
    const GameController* game = GameController::Instance();
    return game != nullptr ? game->RewardVideoCoinAmount() : 0;
}

} // namespace game
