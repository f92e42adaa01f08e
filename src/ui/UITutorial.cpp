/*
 * Runs a tutorial made of pages. DisplayTutorial opens the screen if the configuration and the
 * save allow it, and ActivatePage then decides for the page being entered whether the game runs
 * beneath it or is held. Turning a page moves _currentTutorialPageIndex first, then brings page,
 * dots, buttons and animations into line with it. OnFrame polls the goal of a page that plays the
 * game, and the checkpoint methods switch the buttons when that goal is met or lost.
 * _tutorialInProgress guards the polling, the checkpoint methods and the ending, so outside a
 * running tutorial they do nothing.
 */
#include "UITutorial.h"

#include "DynamicTutorialProximity.h"
#include "UIAnimator.h"
#include "UIGame.h"

#include "animation/RectTransformSequenceAnimator.h"
#include "flow/GameController.h"
#include "save/SaveGameController.h"
#include "services/AudioController.h"
#include "services/ScreenState.h"

#include "engine/Reflect.h"

namespace game {

void TutorialPageIndexData::Describe(engine::FieldListBuilder<TutorialPageIndexData>& type) {
    type.Field("Sprite", &TutorialPageIndexData::Sprite)
        .Field("Color", &TutorialPageIndexData::Color)
        .Field("Scale", &TutorialPageIndexData::Scale);
}

void UITutorial::Describe(engine::TypeBuilder<UITutorial>& type) {
    using C = UITutorial;
    // The page list, the dots and the current index are not registered, because they are built at
    // run time.
    type.Field("_tutorialType", &C::_tutorialType)
        .Field("_tutorialConfigurationFlags", &C::_tutorialConfigurationFlags)
        .Field("_tutorialButtonDisplayType", &C::_tutorialButtonDisplayType)
        .Field("_tutorialPageContainer", &C::_tutorialPageContainer)
        .Field("_previousTutorialPageButton", &C::_previousTutorialPageButton)
        .Field("_nextTutorialPageButton", &C::_nextTutorialPageButton)
        .Field("_playGameButton", &C::_playGameButton)
        .Field("_showNextButtonWhenComplete", &C::_showNextButtonWhenComplete)
        .Field("_tutorialPageIndexContainer", &C::_tutorialPageIndexContainer)
        .Field("_tutorialPageIndexData", &C::_tutorialPageIndexData)
        .Field("_selectedTutorialPageIndexData", &C::_selectedTutorialPageIndexData)
        .Operation("DisplayTutorial", &C::DisplayTutorial)
        .Operation("FirstTutorialPage", &C::FirstTutorialPage)
        .Operation("NextTutorialPageUsingNextButton", &C::NextTutorialPageUsingNextButton)
        .Operation("PreviousTutorialPageUsingPreviousButton", &C::PreviousTutorialPageUsingPreviousButton)
        .Operation("EntireTutorialSuccessfullyComplete", &C::EntireTutorialSuccessfullyComplete)
        .Operation("TutorialCheckpointComplete", &C::TutorialCheckpointComplete)
        .Operation("TutorialCheckpointNotComplete", &C::TutorialCheckpointNotComplete)
        .Operation("DisplayPlayGameButton", &C::DisplayPlayGameButton)
        .Operation("SetTutorialEnabled", &C::SetTutorialEnabled)
        .Operation("AddToCheckpointCondition", &C::AddToCheckpointCondition)
        .Operation("ResetCurrentCondition", &C::ResetCurrentCondition);
}
ENGINE_DEFINE_TYPE(UITutorial)

namespace {

using Buttons = UITutorial::TutorialButtonDisplayType;

// Accepts null, so callers can pass optional widgets unchecked. It compares the object's own
// switch, not whether its parents are active, and leaves an object alone that is already in the
// wanted state.
void SetShown(engine::SceneObject* object, bool shown) {
    if (object != nullptr && object->ActiveSelf() != shown) {
        object->SetActive(shown);
    }
}

// The page's own kind wins, and only FromTutorial falls back to the tutorial's type. Validate uses
// this to judge a page without having to set it up first.
UITutorialPage::TutorialType EffectiveType(const UITutorialPage& page, UITutorialPage::TutorialType tutorial) {
    switch (page.PageKind()) {
    case UITutorialPage::TutorialPageKind::Static:
        return UITutorialPage::TutorialType::Static;
    case UITutorialPage::TutorialPageKind::Dynamic:
        return UITutorialPage::TutorialType::Dynamic;
    case UITutorialPage::TutorialPageKind::FromTutorial:
        break;
    }
    return tutorial;
}

} // namespace

// Includes inactive pages, since pages hide one another and a search of active ones alone would
// miss them. A null container gives an empty list.
std::vector<UITutorialPage*> UITutorial::PagesUnder(const engine::RectTransform* container) {
    std::vector<UITutorialPage*> pages;
    if (container != nullptr) {
        container->Object().GetComponentsInChildren(pages, engine::IncludeInactive::Yes);
    }
    return pages;
}

// Collects the problems it finds instead of stopping at the first. Pages to read need no goal, so
// only pages that come out as Dynamic are checked for one.
std::vector<engine::DataError> UITutorial::Validate(const UITutorial& tutorial, const std::string& file) {
    std::vector<engine::DataError> problems;
    const std::vector<UITutorialPage*> pages = PagesUnder(tutorial._tutorialPageContainer.Get());
    if (pages.empty()) {
        problems.emplace_back(file, tutorial.Object().Path(), "UITutorial._tutorialPageContainer",
                              "the tutorial has no pages under its page container");
    }
    for (const UITutorialPage* page : pages) {
        if (EffectiveType(*page, tutorial._tutorialType) != TutorialType::Dynamic) {
            continue;
        }
        if (page->DynamicTrigger() == nullptr) {
            problems.emplace_back(file, page->Object().Path(), "UITutorialPage._dynamicTrigger",
                                  "a page that plays the game needs a goal");
        } else if (const auto* near = dynamic_cast<const DynamicTutorialProximity*>(page->DynamicTrigger())) {
            // Nothing to track or nowhere to go: the goal could never be met.
            if (near->TrackingTransform() == nullptr || near->PossibleTargets().empty()) {
                problems.emplace_back(file, page->Object().Path(), "UITutorialPage._dynamicTrigger",
                                      "a proximity goal needs an object to track and at least one target");
            }
        }
    }
    return problems;
}

// ---------------------------------------------------------------- set-up

void UITutorial::OnCreated() {
    UIScreen::OnCreated();
    if (const engine::RectTransform* container = _tutorialPageContainer.Get()) {
        // Only direct children are listed here; on the first frame CollectPages rebuilds the list
        // from all depths.
        for (engine::Transform* child : container->Children()) {
            UITutorialPage* page = child->Object().GetComponent<UITutorialPage>();
            if (page == nullptr) {
                continue;
            }
            // A page that is already listed is not added again, as a double entry would add a page
            // to the count and a dot to the row.
            bool known = false;
            for (const engine::Ref<UITutorialPage>& listed : _tutorialPageList) {
                known = known || listed.Get() == page;
            }
            if (!known) {
                _tutorialPageList.emplace_back(page);
            }
        }
    }
    engine::RectTransform* dots = _tutorialPageIndexContainer.Get();
    // With one page or none there is nothing to turn to, so the dots and both paging buttons go.
    if (_tutorialPageList.size() <= 1) {
        SetShown(dots != nullptr ? &dots->Object() : nullptr, false);
        Show(_previousTutorialPageButton.Get(), false);
        Show(_nextTutorialPageButton.Get(), false);
    } else {
        SetShown(dots != nullptr ? &dots->Object() : nullptr, true);
    }
    _currentTutorialPageIndex = 0;
    // The pages, not the container's children: anything else under it is no page.
    _maxTutorialPages = static_cast<int>(_tutorialPageList.size());
    if (dots != nullptr && dots->ChildCount() > 0) {
        // The first child stands for page 1, and copies are made from page 2 on: with three pages
        // and one dot to start with, two copies bring the row to three.
        const engine::SceneObject& dotTemplate = dots->GetChild(0)->Object();
        for (int page = 2; page <= _maxTutorialPages; ++page) {
            engine::SceneObject* copy = engine::Instantiate(dotTemplate, dots, false);
            copy->SetName("Tutorial Page Selected (" + std::to_string(page) + ")");
        }
        std::vector<engine::ui::Image*> images;
        dots->Object().GetComponentsInChildren(images, engine::IncludeInactive::Yes);
        for (engine::ui::Image* image : images) {
            _tutorialPageIndexArray.emplace_back(image);
        }
    }
    // Needs the dots gathered above and the index at 0, so that the first one gets the selected
    // look.
    StyleDots();
    StopPageAnimations();
}

void UITutorial::OnFirstFrame() {
    if (engine::RectTransform* container = _tutorialPageContainer.Get()) {
        container->SetSizeDelta({0.0f, 0.0f});
    }
    CollectPages();
}

// Rebuilds the list from scratch and hands the tutorial's type to each page. The page count is
// refreshed with it, because TurnPage and the button rules take their limits from that count.
void UITutorial::CollectPages() {
    _tutorialPageList.clear();
    for (UITutorialPage* page : PagesUnder(_tutorialPageContainer.Get())) {
        page->SetupTutorialPageType(_tutorialType);
        _tutorialPageList.emplace_back(page);
    }
    _maxTutorialPages = static_cast<int>(_tutorialPageList.size());
}

// Gives null when the index lies outside the list, as index 0 does while the list is empty, so
// callers must check the result.
UITutorialPage* UITutorial::CurrentPage() const {
    if (_currentTutorialPageIndex < 0 || _currentTutorialPageIndex >= static_cast<int>(_tutorialPageList.size())) {
        return nullptr;
    }
    return _tutorialPageList[static_cast<std::size_t>(_currentTutorialPageIndex)].Get();
}

bool UITutorial::CurrentPageIsDynamic() const {
    const UITutorialPage* page = CurrentPage();
    return page != nullptr && page->IsDynamic();
}

// ---------------------------------------------------------------- showing

void UITutorial::DisplayTutorial() {
    const SaveGameController* save = SaveGameController::Instance();
    // The tutorial opens only if its own flag, the save's flag and at least one page are all
    // there; a missing save controller counts as a no.
    if (!HasFlag(TutorialConfigurationFlags::Enabled) || save == nullptr || !save->SaveGameData().TutorialEnabled ||
        _tutorialPageList.empty()) {
        return;
    }
    Show(_playGameButton.Get(), false);
    // Raised before the screen opens, so that checkpoint calls made while it opens are not
    // ignored. It is taken back below if the tutorial did not become the active screen.
    _tutorialInProgress = true;
    if (UIController* controller = UIController::Instance()) {
        controller->DisplayUITutorial();
    }
    if (!ScreenState::ActiveScreenIs(UIType::Tutorial)) {
        // The screens refused it: nothing to finish.
        _tutorialInProgress = false;
        return;
    }
    // The pause button stays off while the tutorial runs; EndTutorial turns it on again.
    SetPauseButton(false);
}

// The caller's argument is ignored: the background follows the configuration flag. Showing the
// screen starts over at page 0.
void UITutorial::Display(bool) {
    DisplayProtocol(HasFlag(TutorialConfigurationFlags::DisplayBackground));
    FirstTutorialPage();
}

void UITutorial::Hide(bool hideUIBackground) {
    HideProtocol(hideUIBackground);
    ScreenState::LetGameRunUnder(*this, UIType::Tutorial, false);
    // Resumes only a pause that this tutorial made; one made elsewhere is left alone.
    if (_pausedGame) {
        if (GameController* game = GameController::Instance()) {
            game->ResumeGame();
        }
        _pausedGame = false;
    }
    StopPageAnimations();
    // Back on page 0 for next time, its goal not yet begun.
    _currentTutorialPageIndex = 0;
    // ActivatePage is bypassed on purpose of state: it could hold the game, or let it run under a
    // screen that is closing.
    if (UITutorialPage* first = CurrentPage()) {
        first->DisplayUIAndHideOthers();
    }
    _tutorialCheckpointIsComplete = false;
    ShowDots();
    UpdateButtons();
}

void UITutorial::FirstTutorialPage() {
    _currentTutorialPageIndex = 0;
    ActivatePage(0);
    _tutorialCheckpointIsComplete = false;
    ShowDots();
    UpdateButtons();
    StopPageAnimations();
    StartPageAnimations();
}

// A page to read holds the game when PauseGameplay is set; a page with a goal
// lets it run beneath the tutorial.
void UITutorial::ActivatePage(int index) {
    if (index < 0 || index >= static_cast<int>(_tutorialPageList.size())) {
        return;
    }
    UITutorialPage* page = _tutorialPageList[static_cast<std::size_t>(index)].Get();
    if (page == nullptr) {
        return;
    }
    page->DisplayUIAndHideOthers();
    page->Setup();
    const bool playing = page->IsDynamic();
    ScreenState::LetGameRunUnder(*this, UIType::Tutorial, playing);
    GameController* game = GameController::Instance();
    // Both branches act only on a change, with _pausedGame as the memory. With PauseGameplay set,
    // the pages read, read, goal, read give pause, nothing, resume, pause, so pauses and resumes
    // stay paired.
    if (playing && _pausedGame) {
        if (game != nullptr) {
            game->ResumeGame();
        }
        _pausedGame = false;
    } else if (!playing && HasFlag(TutorialConfigurationFlags::PauseGameplay) && !_pausedGame) {
        if (game != nullptr) {
            game->PauseGame();
        }
        _pausedGame = true;
    }
}

void UITutorial::NextTutorialPageUsingNextButton() {
    TurnPage(+1);
}

void UITutorial::PreviousTutorialPageUsingPreviousButton() {
    TurnPage(-1);
}

// Moves by step and ignores a move past either end, without a click sound. With 3 pages, +1 from
// index 2 gives 3 and is dropped, as is -1 from index 0.
void UITutorial::TurnPage(int step) {
    const int index = _currentTutorialPageIndex + step;
    if (index < 0 || index >= _maxTutorialPages) {
        return;
    }
    // The new page starts with its goal unmet, whatever the page before had reached.
    _tutorialCheckpointIsComplete = false;
    _currentTutorialPageIndex = index;
    PlayButtonClick();
    ActivatePage(_currentTutorialPageIndex);
    ShowDots();
    UpdateButtons();
    StopPageAnimations();
    StartPageAnimations();
}

void UITutorial::OnFrame() {
    if (!_tutorialInProgress || !CurrentPageIsDynamic()) {
        return;
    }
    if (UITutorialPage* page = CurrentPage()) {
        // Nothing is read back here; the buttons change through TutorialCheckpointComplete and
        // TutorialCheckpointNotComplete.
        page->IsCheckpointComplete();
    }
}

// ---------------------------------------------------------------- the buttons

UITutorial::TutorialButtonDisplayType UITutorial::ButtonDisplayForCurrentPage() const {
    // A page to read has no goal to complete, so the WhenComplete settings become their Always
    // counterparts. Otherwise its buttons would stay hidden and the player could not go on.
    if (CurrentPageIsDynamic()) {
        return _tutorialButtonDisplayType;
    }
    switch (_tutorialButtonDisplayType) {
    case Buttons::WhenCompleteBothButtons:
        return Buttons::AlwaysBothButtons;
    case Buttons::WhenCompleteNextButton:
        return Buttons::AlwaysNextButton;
    case Buttons::AlwaysBothButtons:
    case Buttons::AlwaysNextButton:
        break;
    }
    return _tutorialButtonDisplayType;
}

void UITutorial::Show(engine::ui::Button* button, bool shown) {
    SetShown(button != nullptr ? &button->Object() : nullptr, shown);
}

// Decides whether next can be pressed, not whether it is seen. With 3 pages it works on indexes 0
// and 1 and is dead on index 2.
void UITutorial::EnableNext() {
    if (engine::ui::Button* next = _nextTutorialPageButton.Get()) {
        next->SetInteractable(_currentTutorialPageIndex < _maxTutorialPages - 1);
    }
}

// Puts the buttons in the state a page has on entry. The Always settings show them at once, while
// the WhenComplete settings hide them, the play button too, until the goal is met.
void UITutorial::UpdateButtons() {
    engine::ui::Button* previous = _previousTutorialPageButton.Get();
    engine::ui::Button* next = _nextTutorialPageButton.Get();
    const bool onFirst = _currentTutorialPageIndex == 0;
    switch (ButtonDisplayForCurrentPage()) {
    case Buttons::AlwaysBothButtons:
        if (previous != nullptr) {
            previous->SetInteractable(!onFirst);
        }
        Show(previous, true);
        EnableNext();
        Show(next, true);
        // Must follow the line that shows next, because on the last page this rule may hide it
        // again.
        LastPageRule();
        return;
    case Buttons::AlwaysNextButton:
        Show(previous, false);
        EnableNext();
        Show(next, true);
        LastPageRule();
        return;
    case Buttons::WhenCompleteBothButtons:
        if (previous != nullptr) {
            previous->SetInteractable(!onFirst);
        }
        [[fallthrough]];
    case Buttons::WhenCompleteNextButton:
        // Both WhenComplete settings start out alike; they differ in TutorialCheckpointComplete,
        // where only the two-button one brings previous back.
        Show(previous, false);
        EnableNext();
        Show(next, false);
        Show(_playGameButton.Get(), false);
        return;
    }
}

// On the last page, index 2 of 3, the play button appears and next stays only if
// _showNextButtonWhenComplete is set. On earlier pages only the play button is hidden and next is
// left as the caller set it.
void UITutorial::LastPageRule() {
    if (_maxTutorialPages == _currentTutorialPageIndex + 1) {
        Show(_nextTutorialPageButton.Get(), _showNextButtonWhenComplete);
        Show(_playGameButton.Get(), true);
    } else {
        Show(_playGameButton.Get(), false);
    }
}

void UITutorial::TutorialCheckpointComplete() {
    if (!_tutorialInProgress) {
        return;
    }
    _tutorialCheckpointIsComplete = true;
    engine::ui::Button* previous = _previousTutorialPageButton.Get();
    switch (ButtonDisplayForCurrentPage()) {
    case Buttons::WhenCompleteNextButton:
        Show(previous, false);
        EnableNext();
        Show(_nextTutorialPageButton.Get(), true);
        break;
    case Buttons::WhenCompleteBothButtons:
        if (previous != nullptr) {
            previous->SetInteractable(_currentTutorialPageIndex != 0);
        }
        Show(previous, true);
        // Whether next can be pressed was already settled by UpdateButtons when the page was
        // entered.
        Show(_nextTutorialPageButton.Get(), true);
        break;
    case Buttons::AlwaysBothButtons:
    case Buttons::AlwaysNextButton:
        break;
    }
    // Runs for the Always settings too, so on the last page it brings back a play button that
    // TutorialCheckpointNotComplete had hidden.
    LastPageRule();
}

// The reverse of TutorialCheckpointComplete, for a goal that no longer holds. Paging buttons are
// hidden only where they depend on the goal, but the play button goes in all cases.
void UITutorial::TutorialCheckpointNotComplete() {
    if (!_tutorialInProgress) {
        return;
    }
    _tutorialCheckpointIsComplete = false;
    const Buttons buttons = ButtonDisplayForCurrentPage();
    if (buttons == Buttons::WhenCompleteBothButtons || buttons == Buttons::WhenCompleteNextButton) {
        Show(_previousTutorialPageButton.Get(), false);
        Show(_nextTutorialPageButton.Get(), false);
    }
    Show(_playGameButton.Get(), false);
}

// Shows the play button on whichever page is current, without asking LastPageRule.
void UITutorial::DisplayPlayGameButton() {
    if (_tutorialInProgress) {
        Show(_playGameButton.Get(), true);
    }
}

// ---------------------------------------------------------------- the end

void UITutorial::EntireTutorialSuccessfullyComplete() {
    // If no tutorial was running, the save is left untouched, so a repeated press changes nothing.
    if (!EndTutorial()) {
        return;
    }
    Show(_playGameButton.Get(), false);
    if (SaveGameController* save = SaveGameController::Instance()) {
        // DisplayTutorial reads this flag, so the tutorial does not open again until something
        // sets it back.
        save->SaveGameData().TutorialEnabled = false;
        save->SaveAfterChange();
    }
}

// Ends the tutorial without touching the save, so it can be shown again another time.
void UITutorial::AbandonTutorial() {
    EndTutorial();
}

// Shared ending for finishing and abandoning. Returns false if no tutorial was running, which
// tells the caller to do no more.
bool UITutorial::EndTutorial() {
    if (!_tutorialInProgress) {
        return false;
    }
    // Cleared before the screen closes, so a second call made during the closing stops at the
    // check above.
    _tutorialInProgress = false;
    _tutorialCheckpointIsComplete = false;
    SetPauseButton(true);
    // Directly, not through the back action: that can be held back, and the
    // play button must always let the player into the game.
    if (UIController* controller = UIController::Instance()) {
        controller->CloseTutorial();
    }
    return true;
}

// Sets or clears just the Enabled bit and keeps the other flags. This is the tutorial's own
// configuration, separate from the flag in the save.
void UITutorial::SetTutorialEnabled(bool value) {
    auto flags = static_cast<std::uint32_t>(_tutorialConfigurationFlags);
    const auto enabled = static_cast<std::uint32_t>(TutorialConfigurationFlags::Enabled);
    _tutorialConfigurationFlags = static_cast<TutorialConfigurationFlags>(value ? flags | enabled : flags & ~enabled);
}

void UITutorial::AddToCheckpointCondition(std::string label) {
    // Only the page on show can collect progress, and only if it plays the game; on a page to read
    // the label is dropped.
    if (UITutorialPage* page = CurrentPage(); page != nullptr && page->IsDynamic()) {
        page->AddToCheckpointCondition(label);
    }
}

void UITutorial::ResetCurrentCondition() {
    if (UITutorialPage* page = CurrentPage(); page != nullptr && page->IsDynamic()) {
        page->ResetTriggerCondition();
    }
}

// ---------------------------------------------------------------- dots, animations

void UITutorial::ShowDots() {
    engine::RectTransform* dots = _tutorialPageIndexContainer.Get();
    // A single page gets no dots even with DisplayIndex set. Hidden dots are not styled, so they
    // catch up when they are next shown.
    const bool shown = HasFlag(TutorialConfigurationFlags::DisplayIndex) && _tutorialPageList.size() > 1;
    SetShown(dots != nullptr ? &dots->Object() : nullptr, shown);
    if (shown) {
        StyleDots();
    }
}

void UITutorial::StyleDots() {
    const auto style = [](engine::ui::Image& dot, const TutorialPageIndexData& data) {
        dot.SetSprite(data.Sprite.Get());
        dot.SetColor(data.Color);
        dot.GetTransform().SetLocalScale({data.Scale.x, data.Scale.y, 0.0f});
    };
    // All dots take the plain look first and the current one is styled over it, which also clears
    // the mark from the page just left.
    for (const engine::Ref<engine::ui::Image>& ref : _tutorialPageIndexArray) {
        if (engine::ui::Image* dot = ref.Get()) {
            style(*dot, _tutorialPageIndexData);
        }
    }
    // There may be fewer dots than pages, for instance none when the container had no child to
    // copy, so the index is checked against the dots.
    if (_currentTutorialPageIndex >= 0 && _currentTutorialPageIndex < static_cast<int>(_tutorialPageIndexArray.size())) {
        if (engine::ui::Image* dot = _tutorialPageIndexArray[static_cast<std::size_t>(_currentTutorialPageIndex)].Get()) {
            style(*dot, _selectedTutorialPageIndexData);
        }
    }
}

// Covers all listed pages, inactive objects included, so nothing keeps running on a page that was
// just hidden. StartPageAnimations then starts the current page alone.
void UITutorial::StopPageAnimations() {
    for (const engine::Ref<UITutorialPage>& ref : _tutorialPageList) {
        if (const UITutorialPage* page = ref.Get()) {
            std::vector<RectTransformSequenceAnimator*> animators;
            page->Object().GetComponentsInChildren(animators, engine::IncludeInactive::Yes);
            for (RectTransformSequenceAnimator* animator : animators) {
                animator->StopAnimation();
            }
        }
    }
}

void UITutorial::StartPageAnimations() {
    if (const UITutorialPage* page = CurrentPage()) {
        std::vector<RectTransformSequenceAnimator*> animators;
        page->Object().GetComponentsInChildren(animators, engine::IncludeInactive::Yes);
        for (RectTransformSequenceAnimator* animator : animators) {
            animator->StartAnimation();
        }
    }
}

// Does nothing when the controller or the game screen is missing.
void UITutorial::SetPauseButton(bool interactable) const {
    const UIController* controller = UIController::Instance();
    if (game::UIGame* screen = controller != nullptr ? controller->UIGame() : nullptr) {
        screen->SetPauseButtonInteractableState(interactable);
    }
}

void UITutorial::PlayButtonClick() const {
    if (AudioController* audio = AudioController::Instance()) {
        audio->PlaySoundEffect(AudioController::SoundEffectType::ButtonClick);
    }
}

} // namespace game
