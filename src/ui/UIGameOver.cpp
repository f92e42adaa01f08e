/*
 * Settles a finished game when its screen appears: the saved score goes to the game controller,
 * into the records and onto the labels, then the ads are requested and time stops. Hiding the
 * screen lets time run again and takes the banner away. Both labels read the save data afresh, so
 * the best score must be updated before they are written.
 */
#include "UIGameOver.h"

#include "AdLinks.h"

#include "flow/GameController.h"
#include "save/SaveGameController.h"
#include "services/AudioController.h"

#include "engine/Reflect.h"
#include "engine/Time.h"

namespace game {

void UIGameOver::Describe(engine::TypeBuilder<UIGameOver>& type) {
    type.Field("_scoreText", &UIGameOver::_scoreText)
        .Field("_highScoreText", &UIGameOver::_highScoreText)
        .Field("_scoreWord", &UIGameOver::_scoreWord)
        .Field("_highScoreWord", &UIGameOver::_highScoreWord)
        .Operation("SetScoreText", &UIGameOver::SetScoreText)
        .Operation("SetHighScoreText", &UIGameOver::SetHighScoreText);
}
ENGINE_DEFINE_TYPE(UIGameOver)

namespace {

// Null when there is no save controller, which the callers check. Otherwise it points at the data
// the controller hands out, not at a copy made here.
SaveGameData* Data() {
    SaveGameController* save = SaveGameController::Instance();
    return save != nullptr ? &save->SaveGameData() : nullptr;
}

void Save() {
    if (SaveGameController* save = SaveGameController::Instance()) {
        save->SaveAfterChange();
    }
}

} // namespace

void UIGameOver::AfterDisplay() {
    SaveGameData* data = Data();
    GameController* game = GameController::Instance();
    if (data != nullptr && game != nullptr) {
        game->SetScore(data->Score, 0.0f);
    }
    // A strict comparison: a score equal to the best neither writes nor saves. A score of 1200
    // against a best of 1000 stores 1200, which SetHighScoreText then shows.
    if (data != nullptr && data->HighScore < data->Score) {
        data->HighScore = data->Score;
        Save();
    }
    SetScoreText();
    SetHighScoreText();
    if (AudioController* audio = AudioController::Instance()) {
        audio->SetAudioToNormalValue();
    }
    if (game != nullptr) {
        game->IncrementGameOverCounter();
    }
    if (data != nullptr) {
        // Newest first: an eleventh entry pushes out the oldest, at the back. One entry goes in
        // per call, so one removal holds a list of ten at ten.
        std::vector<std::int32_t>& scores = data->GameOverScoreList;
        scores.insert(scores.begin(), data->Score);
        if (scores.size() > kGameOverScoreListLength) {
            scores.pop_back();
        }
        Save();
    }
    CheckInternetConnectionAndRequest();
    HideBanner();
    DisplayInterstitial();
    DisplayBanner();
    // Waits and tweens on scaled time stand still from here until AfterHide sets the scale back to
    // 1.
    engine::Time::SetTimeScale(0.0f);
}

void UIGameOver::AfterHide() {
    engine::Time::SetTimeScale(1.0f);
    HideBanner();
}

void UIGameOver::SetScoreText() {
    const SaveGameData* data = Data();
    if (engine::ui::Text* text = _scoreText.Get(); text != nullptr && data != nullptr) {
        text->SetText(_scoreWord + " " + GameController::NumberToStringCommaNumber(data->Score));
    }
}

void UIGameOver::SetHighScoreText() {
    const SaveGameData* data = Data();
    if (engine::ui::Text* text = _highScoreText.Get(); text != nullptr && data != nullptr) {
        text->SetText(_highScoreWord + " " + GameController::NumberToStringCommaNumber(data->HighScore));
    }
}

// The ad layer sits above the screens and answers through the links it
// connects at start-up.
void UIGameOver::CheckInternetConnectionAndRequest() { AdLinks::Get().CheckInternetConnectionAndRequest(); }
void UIGameOver::HideBanner() { AdLinks::Get().HideBanner(); }
void UIGameOver::DisplayBanner() { AdLinks::Get().DisplayBanner(); }
void UIGameOver::DisplayInterstitial() { AdLinks::Get().DisplayInterstitial(); }

} // namespace game
