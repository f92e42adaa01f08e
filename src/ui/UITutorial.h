#pragma once
// How to play, shown over the first game (and any later one while the save
// still asks for it). Pages to read hold the game (with PauseGameplay); pages
// with a goal let the game run beneath and show their buttons once the goal is
// met. The play button on the last page ends it for good; neither the back key
// nor a tap on the background can leave it.

#include "UIScreen.h"
#include "UITutorialPage.h"

#include "engine/Assets.h"
#include "engine/Color.h"
#include "engine/DataError.h"
#include "engine/Handle.h"
#include "engine/RectTransform.h"
#include "engine/Vector.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
template <class T> class FieldListBuilder;
}

namespace game {

struct TutorialPageIndexData {
    engine::AssetRef<engine::Sprite> Sprite;
    engine::Color Color{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Vector2 Scale{1.0f, 1.0f};

    static void Describe(engine::FieldListBuilder<TutorialPageIndexData>& type);
};

class UITutorial : public UIScreen {
    ENGINE_TYPE(UITutorial, UIScreen)
public:
    using TutorialType = UITutorialPage::TutorialType;
    enum class TutorialButtonDisplayType {
        AlwaysBothButtons = 0,
        AlwaysNextButton = 1,
        WhenCompleteBothButtons = 2,
        WhenCompleteNextButton = 3,
    };
    enum class TutorialConfigurationFlags : std::uint32_t {
        Enabled = 1,
        DisplayBackground = 2,
        DisplayIndex = 4,
        PauseGameplay = 8,
    };

    UIController::UIType ScreenType() const override { return UIController::UIType::Tutorial; }
    // The background follows DisplayBackground, whatever is asked.
    void Display(bool displayUIBackground) override;
    void Hide(bool hideUIBackground) override;

    // At each game start: opens the tutorial when it is switched on.
    void DisplayTutorial();
    void FirstTutorialPage();
    void NextTutorialPageUsingNextButton();
    void PreviousTutorialPageUsingPreviousButton();
    // The play button: the tutorial is done and stays off from now on.
    void EntireTutorialSuccessfullyComplete();
    // Ends a tutorial that did not get to its end (the game was lost under
    // it); it shows again at the next game.
    void AbandonTutorial();
    void TutorialCheckpointComplete();
    void TutorialCheckpointNotComplete();
    void DisplayPlayGameButton();
    void SetTutorialEnabled(bool value);
    void AddToCheckpointCondition(std::string label);
    void ResetCurrentCondition();

    // Every problem of the tutorial's pages, each naming its file, object and
    // field; empty when it is sound. Loading a scene refuses the first.
    static std::vector<engine::DataError> Validate(const UITutorial& tutorial, const std::string& file);

    bool TutorialInProgress() const { return _tutorialInProgress; }
    bool TutorialCheckpointIsComplete() const { return _tutorialCheckpointIsComplete; }
    int MaxTutorialPages() const { return _maxTutorialPages; }
    int CurrentTutorialPageIndex() const { return _currentTutorialPageIndex; }
    UITutorialPage* CurrentPage() const;
    const std::vector<engine::Ref<UITutorialPage>>& TutorialPageList() const { return _tutorialPageList; }
    engine::RectTransform* TutorialPageContainer() const { return _tutorialPageContainer.Get(); }
    engine::ui::Button* PreviousButton() const { return _previousTutorialPageButton.Get(); }
    engine::ui::Button* NextButton() const { return _nextTutorialPageButton.Get(); }
    engine::ui::Button* PlayGameButton() const { return _playGameButton.Get(); }
    const std::vector<engine::Ref<engine::ui::Image>>& PageDots() const { return _tutorialPageIndexArray; }
    TutorialType TutorialKind() const { return _tutorialType; }
    bool HasFlag(TutorialConfigurationFlags flag) const {
        return (static_cast<std::uint32_t>(_tutorialConfigurationFlags) & static_cast<std::uint32_t>(flag)) != 0;
    }

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    static std::vector<UITutorialPage*> PagesUnder(const engine::RectTransform* container);
    void CollectPages();
    void ActivatePage(int index);
    // One page on (+1) or back (-1), where there is a page.
    void TurnPage(int step);
    void ShowDots();
    void StyleDots();
    void UpdateButtons();
    void LastPageRule();
    // The button rule of the current page: pages to read have no goal, so
    // their buttons are always there.
    TutorialButtonDisplayType ButtonDisplayForCurrentPage() const;
    bool CurrentPageIsDynamic() const;
    void EnableNext();
    void StopPageAnimations();
    void StartPageAnimations();
    // Ends the tutorial in progress and closes its screen; false when none was.
    bool EndTutorial();
    void SetPauseButton(bool interactable) const;
    void PlayButtonClick() const;
    static void Show(engine::ui::Button* button, bool shown);

    TutorialType _tutorialType = TutorialType::Static;
    TutorialConfigurationFlags _tutorialConfigurationFlags{};
    std::vector<engine::Ref<UITutorialPage>> _tutorialPageList;
    TutorialButtonDisplayType _tutorialButtonDisplayType = TutorialButtonDisplayType::AlwaysBothButtons;
    engine::Ref<engine::RectTransform> _tutorialPageContainer;
    engine::Ref<engine::ui::Button> _previousTutorialPageButton;
    engine::Ref<engine::ui::Button> _nextTutorialPageButton;
    engine::Ref<engine::ui::Button> _playGameButton;
    bool _showNextButtonWhenComplete = false;
    engine::Ref<engine::RectTransform> _tutorialPageIndexContainer;
    TutorialPageIndexData _tutorialPageIndexData;
    TutorialPageIndexData _selectedTutorialPageIndexData;
    bool _tutorialInProgress = false;
    bool _tutorialCheckpointIsComplete = false;
    int _maxTutorialPages = 1;
    int _currentTutorialPageIndex = 0;
    std::vector<engine::Ref<engine::ui::Image>> _tutorialPageIndexArray;
    // Whether this tutorial paused the game, so closing it resumes only then.
    bool _pausedGame = false;
};

} // namespace game
