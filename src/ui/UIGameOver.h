#pragma once
// The game-over overlay over the game screen: records a new best score and
// the last ten scores, shows the score and the best score after their label
// words, and stops game time until it hides.

#include "UIScreen.h"

#include "engine/Handle.h"
#include "engine/ui/UI.h"

#include <string>

namespace game {

class UIGameOver : public UIScreen {
    ENGINE_TYPE(UIGameOver, UIScreen)
public:
    static constexpr std::size_t kGameOverScoreListLength = 10;

    UIController::UIType ScreenType() const override { return UIController::UIType::GameOver; }

    // The label word, one space and the number with digit grouping.
    void SetScoreText();
    void SetHighScoreText();

    engine::ui::Text* ScoreText() const { return _scoreText.Get(); }
    engine::ui::Text* HighScoreText() const { return _highScoreText.Get(); }

protected:
    void AfterDisplay() override;
    void AfterHide() override;

private:
    // Wait for the ad layer (see the definitions).
    void CheckInternetConnectionAndRequest();
    void HideBanner();
    void DisplayBanner();
    void DisplayInterstitial();

    engine::Ref<engine::ui::Text> _scoreText;
    engine::Ref<engine::ui::Text> _highScoreText;
    std::string _scoreWord;
    std::string _highScoreWord;
};

} // namespace game
