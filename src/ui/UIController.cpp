/*
 * Decides which screen may open over the current one and what a step back does on each. The
 * display and hide operations branch on _activeUI but don't set it themselves: it moves only
 * through PushUI and PopUI, which keep the stack of open screens and pass it to ScreenState after
 * each change. The back key and a tap on the modal background both end in UIHide. Besides that,
 * the class switches the player on or off by screen, picks the tall or wide layout from the
 * window's shape and counts down to the next rewarded ad offer.
 */
#include "UIController.h"

#include "AdLinks.h"
#include "CoinContainer.h"
#include "UIAnimator.h"
#include "UIConfirm.h"
#include "UICredits.h"
#include "UIGame.h"
#include "UIGameOver.h"
#include "UIInfo.h"
#include "UIMainMenu.h"
#include "UIOptions.h"
#include "UIPause.h"
#include "UIScreen.h"
#include "UIShop.h"
#include "UITutorial.h"

#include "arena/PlayerController.h"
#include "common/SingleInstance.h"
#include "diagnostics/Debug.h"
#include "save/SaveGameController.h"
#include "services/AudioController.h"

#include "engine/Application.h"
#include "engine/Reflect.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"

namespace game {

void UIController::Describe(engine::TypeBuilder<UIController>& type) {
    type.Field("_uiBackgroundTemplate", &UIController::_uiBackgroundTemplate)
        .Field("_coinContainer", &UIController::_coinContainer)
        .Field("_deviceOrientationType", &UIController::_deviceOrientationType)
        .Field("_orientationFollowsWindow", &UIController::_orientationFollowsWindow)
        .Field("_uiHideEnabled", &UIController::_uiHideEnabled)
        .Field("_hideAllExceptFirstUIOnLaunch", &UIController::_hideAllExceptFirstUIOnLaunch)
        .Field("_firstUI", &UIController::_firstUI)
        .Field("_hidePlayerOnUI", &UIController::_hidePlayerOnUI)
        .Field("_uiGame", &UIController::_uiGame)
        .Field("_uiMainMenu", &UIController::_uiMainMenu)
        .Field("_uiOptions", &UIController::_uiOptions)
        .Field("_uiCredits", &UIController::_uiCredits)
        .Field("_uiShop", &UIController::_uiShop)
        .Field("_uiPause", &UIController::_uiPause)
        .Field("_uiGameOver", &UIController::_uiGameOver)
        .Field("_uiTutorial", &UIController::_uiTutorial)
        .Field("_uiConfirm", &UIController::_uiConfirm)
        .Field("_uiInfo", &UIController::_uiInfo)
        .Field("_uiPrivacyController", &UIController::_uiPrivacyController)
        .Field("_rewardBasedVideoAdCurrencyContainerObject",
               &UIController::_rewardBasedVideoAdCurrencyContainerObject)
        .Field("_rewardedPlusTimer", &UIController::_rewardedPlusTimer)
        .Field("_rewardedPlusInterval", &UIController::_rewardedPlusInterval)
        .Operation("PushUI", &UIController::PushUI)
        .Operation("PopUI", &UIController::PopUI)
        .Operation("DisplayUIMainMenu", &UIController::DisplayUIMainMenu)
        .Operation("DisplayUIGame", &UIController::DisplayUIGame)
        .Operation("DisplayUIOptions", &UIController::DisplayUIOptions)
        .Operation("DisplayUICredits", &UIController::DisplayUICredits)
        .Operation("DisplayUIShop", &UIController::DisplayUIShop)
        .Operation("DisplayUIPause", &UIController::DisplayUIPause)
        .Operation("DisplayUIGameOver", &UIController::DisplayUIGameOver)
        .Operation("DisplayUITutorial", &UIController::DisplayUITutorial)
        .Operation("DisplayUIConfirm", &UIController::DisplayUIConfirm)
        .Operation("DisplayUIInfo", &UIController::DisplayUIInfo)
        .Operation("UIHide", &UIController::UIHide)
        .Operation("UIBackground", &UIController::UIBackground)
        .Operation("SetUIBackgroundToPreviousUI", &UIController::SetUIBackgroundToPreviousUI)
        .Operation("RemoveUIBackgroundButtonListeners", &UIController::RemoveUIBackgroundButtonListeners)
        .Operation("EnableUIHide", &UIController::EnableUIHide)
        .Operation("DisableUIHide", &UIController::DisableUIHide)
        .Operation("EnableRewardBasedVideoAdPlus", &UIController::EnableRewardBasedVideoAdPlus)
        .Operation("HideAllUI", &UIController::HideAllUI)
        .Operation("HideAllUIExceptFirstUI", &UIController::HideAllUIExceptFirstUI)
        .Operation("HideAllUIExceptFirstUIOnLaunch", &UIController::HideAllUIExceptFirstUIOnLaunch)
        .Operation("SetFirstUI", &UIController::SetFirstUI)
        .Operation("SetDeviceOrientation", &UIController::SetDeviceOrientation);
}
ENGINE_DEFINE_TYPE(UIController)

namespace {

using UIType = UIController::UIType;

constexpr const char* kDisplayRefused = "The display for this UI is not implemented yet...";
constexpr const char* kHideRefused = "The hide for this UI is not implemented yet...";
constexpr const char* kBackgroundRefused = "The UI background previous UI is not implemented yet...";

ScreenLayout ScreenLayoutOf(UIController::DeviceOrientationType orientation) {
    return orientation == UIController::DeviceOrientationType::Portrait ? ScreenLayout::Tall : ScreenLayout::Wide;
}

bool IsOneOf(UIType type, std::initializer_list<UIType> types) {
    for (UIType t : types) {
        if (t == type) {
            return true;
        }
    }
    return false;
}

// The screens that the back key and the background leave alone: they are
// closed by their own buttons only.
bool ClosedOnlyByItsButtons(UIType type) {
    return IsOneOf(type, {UIType::Pause, UIType::GameOver, UIType::Tutorial, UIType::RateGame});
}

// On these screens the countdown to the ad offer runs, and a dialog closed over one of them takes
// the modal background with it.
bool IsMenuScreen(UIType type) {
    return IsOneOf(type, {UIType::MainMenu, UIType::Options, UIType::Credits, UIType::Shop});
}

// An empty reference is skipped quietly, so a scene may do without a screen. The flag says whether
// the modal background comes along.
void Show(UIScreen* screen, bool withBackground) {
    if (screen != nullptr) {
        screen->Display(withBackground);
    }
}

void Close(UIScreen* screen, bool withBackground) {
    if (screen != nullptr) {
        screen->Hide(withBackground);
    }
}

} // namespace

// The accessors share their names with the screen classes, which hides those classes inside
// UIController. That is why the types are written with game:: here and in the methods below.
game::UIGame* UIController::UIGame() const {
    return _uiGame.Get();
}

game::UIMainMenu* UIController::UIMainMenu() const {
    return _uiMainMenu.Get();
}

game::UIOptions* UIController::UIOptions() const {
    return _uiOptions.Get();
}

game::UICredits* UIController::UICredits() const {
    return _uiCredits.Get();
}

game::UIShop* UIController::UIShop() const {
    return _uiShop.Get();
}

game::CoinContainer* UIController::CoinContainer() const {
    return _coinContainer.Get();
}

game::UIPause* UIController::UIPause() const {
    return _uiPause.Get();
}

game::UIGameOver* UIController::UIGameOver() const {
    return _uiGameOver.Get();
}

game::UITutorial* UIController::UITutorial() const {
    return _uiTutorial.Get();
}

game::UIConfirm* UIController::UIConfirm() const {
    return _uiConfirm.Get();
}

game::UIInfo* UIController::UIInfo() const {
    return _uiInfo.Get();
}

void UIController::OnCreated() {
    // A second controller stops here, before it builds a background or publishes anything to
    // ScreenState.
    if (!ClaimSingleInstance(_instance, *this)) {
        return;
    }
    _uiCanvas = Object().GetComponentInChildren<engine::ui::Canvas>(engine::IncludeInactive::Yes);
    engine::ui::Canvas* canvas = _uiCanvas.Get();
    if (canvas != nullptr) {
        canvas->SetWorldCamera(engine::Camera::Main());
    }
    if (const engine::SceneObject* backgroundTemplate = _uiBackgroundTemplate.Get();
        backgroundTemplate != nullptr && canvas != nullptr) {
        engine::SceneObject* background =
            engine::Instantiate(*backgroundTemplate, &canvas->GetTransform(), false);
        background->SetName("UI Background");
        _uiBackgroundGO = background;
        _uiBackgroundRectTransform = background->GetRectTransform();
        // Drawn behind every screen.
        background->GetTransform().SetAsFirstSibling();
        if (engine::ui::Button* button = background->GetComponent<engine::ui::Button>()) {
            // The listener holds a Ref and tests it on each click instead of capturing the raw
            // pointer, so a click that comes after the controller is gone does nothing.
            const engine::Ref<UIController> self(this);
            button->OnClick().AddListener([self] {
                if (UIController* controller = self.Get()) {
                    controller->UIBackground();
                }
            });
        }
    }
    // Has to come before PushUI, which already reports the stack to ScreenState.
    ScreenState::Publish(*this, canvas, ScreenLayoutOf(_deviceOrientationType));
    // Display is the bottom entry of the stack. The main menu and the game screen both accept it
    // as the screen to open from.
    PushUI(UIType::Display);
}

void UIController::FollowWindowShape() {
    if (!_orientationFollowsWindow) {
        return;
    }
    // The wide layouts need a little more than a square: a square window
    // gets the tall ones, which fit it.
    constexpr float kWidestPortrait = 1.1f;
    // In a window 1000 high the limit is 1100: a width of 1200 gives Landscape, while 1050 still
    // gives Portrait.
    const DeviceOrientationType shape =
        static_cast<float>(engine::Screen::Width()) >= kWidestPortrait * static_cast<float>(engine::Screen::Height())
            ? DeviceOrientationType::Landscape
            : DeviceOrientationType::Portrait;
    // This runs every frame, so the layout and the canvas scaler are touched only when the shape
    // has really changed.
    if (shape != _deviceOrientationType) {
        SetDeviceOrientation(shape);
    }
}

void UIController::OnFirstFrame() {
    // Before the privacy screen's first frame picks its layout.
    FollowWindowShape();
    // Hiding comes before the check of the save, so a message that the check brings up isn't
    // hidden again by this step.
    if (_hideAllExceptFirstUIOnLaunch) {
        HideAllUIExceptFirstUI();
    }
    if (const SaveGameController* save = SaveGameController::Instance(); save != nullptr && save->Hacked()) {
        if (game::UIInfo* info = _uiInfo.Get()) {
            info->Hacked();
        }
    }
    // The offer is out from the start. OnAfterFrame doesn't count while it is, so the first
    // countdown begins only after something has cleared _rewardActive.
    EnableRewardBasedVideoAdPlus(true);
}

void UIController::OnFrame() {
    // Stands before the early returns, so the layout follows the window even while an ad is up or
    // no key is pressed.
    FollowWindowShape();
    // While a full-screen ad is up the back key is the ad's; a banner leaves it to the screens.
    if (AdLinks::Get().FullScreenAdShowing() || !engine::Input::BackPressed()) {
        return;
    }
    if (const SaveGameController* save = SaveGameController::Instance(); save != nullptr && save->Hacked()) {
        return;
    }
    // UIHide does have cases for some of these screens, for callers that ask for it directly. The
    // back key has to be stopped here, before it gets there.
    if (ClosedOnlyByItsButtons(_activeUI)) {
        return;
    }
    UIHide();
}

// Counts down to the next ad offer, but only on a menu screen and only while no offer is out. On
// other screens the timer keeps what is left and goes on from there later.
void UIController::OnAfterFrame() {
    if (!IsMenuScreen(_activeUI) || _rewardActive) {
        return;
    }
    _rewardedPlusTimer -= engine::Time::DeltaTime();
    // With 0.01 seconds left and a frame of 0.016 the timer falls to -0.006: the offer appears and
    // the timer starts again from the full interval, without carrying the overshoot over.
    if (_rewardedPlusTimer <= 0.0f) {
        EnableRewardBasedVideoAdPlus(true);
        _rewardedPlusTimer = _rewardedPlusInterval;
    }
}

// _previousUI becomes the screen that was active just before the push. PopUI leaves it alone, so
// while a dialog is on top it names the screen under that dialog, provided nothing was pushed and
// popped in between.
void UIController::PushUI(UIType activeUI) {
    _previousUI = _activeUI;
    _uiStack.push_back(activeUI);
    SetActiveUI(activeUI);
}

// Drops the top entry without asking which screen it belongs to, so screens have to close in the
// reverse order of opening. With Display, Game and Pause on the stack, a pop makes Game active and
// leaves Pause in _previouslyUsedUI. An empty stack is tolerated and counts as Display.
void UIController::PopUI() {
    _previouslyUsedUI = _activeUI;
    if (!_uiStack.empty()) {
        _uiStack.pop_back();
    }
    SetActiveUI(_uiStack.empty() ? UIType::Display : _uiStack.back());
}

// The active screen and the published stack change together here. Setting _activeUI elsewhere
// would leave ScreenState behind.
void UIController::SetActiveUI(UIType activeUI) {
    _activeUI = activeUI;
    ScreenState::SetScreens(*this, _uiStack);
}

void UIController::RefuseDisplay() const {
    Debug::Log(kDisplayRefused);
}

void UIController::PlayButtonClick() const {
    if (AudioController* audio = AudioController::Instance()) {
        audio->PlaySoundEffect(AudioController::SoundEffectType::ButtonClick);
    }
}

void UIController::DisplayUIMainMenu() {
    // Applied before the active screen is checked, so the player's visibility changes even when
    // the request is then refused. The other display operations work the same way.
    SetPlayerVisibleFor(UIType::MainMenu);
    game::UIMainMenu* mainMenu = _uiMainMenu.Get();
    switch (_activeUI) {
    case UIType::Display:
        Show(mainMenu, false);
        return;
    case UIType::Options:
        PlayButtonClick();
        Close(_uiOptions.Get(), false);
        Show(mainMenu, false);
        return;
    // The pause screen lies over the game screen, so two screens have to go: the overlay with the
    // modal background, then the game screen, which opened without one. Game over below follows
    // the same pattern.
    case UIType::Pause:
        PlayButtonClick();
        Close(_uiPause.Get(), true);
        Close(_uiGame.Get(), false);
        Show(mainMenu, false);
        return;
    case UIType::GameOver:
        PlayButtonClick();
        Close(_uiGameOver.Get(), true);
        Close(_uiGame.Get(), false);
        Show(mainMenu, false);
        return;
    // While the info dialog is up the request is dropped without a click or a log line.
    case UIType::Info:
        return;
    default:
        RefuseDisplay();
        return;
    }
}

void UIController::DisplayUIGame() {
    PlayButtonClick();
    // Only the flag is cleared, not the offer object. It lets OnAfterFrame count again once a menu
    // screen is active. Pause, game over and the tutorial clear it too.
    _rewardActive = false;
    SetPlayerVisibleFor(UIType::Game);
    game::UIGame* gameScreen = _uiGame.Get();
    switch (_activeUI) {
    case UIType::Display:
        Show(gameScreen, false);
        return;
    case UIType::MainMenu:
        Close(_uiMainMenu.Get(), false);
        Show(gameScreen, false);
        return;
    case UIType::GameOver:
        Close(_uiGameOver.Get(), true);
        Show(gameScreen, false);
        return;
    default:
        RefuseDisplay();
        return;
    }
}

void UIController::DisplayUIOptions() {
    PlayButtonClick();
    SetPlayerVisibleFor(UIType::Options);
    // Both conditions are tested before the menu closes, so a refused request leaves the menu
    // standing. Credits and shop do the same.
    if (_activeUI != UIType::MainMenu || _uiOptions.Get() == nullptr) {
        RefuseDisplay();
        return;
    }
    Close(_uiMainMenu.Get(), false);
    Show(_uiOptions.Get(), false);
}

void UIController::DisplayUICredits() {
    PlayButtonClick();
    SetPlayerVisibleFor(UIType::Credits);
    if (_activeUI != UIType::MainMenu || _uiCredits.Get() == nullptr) {
        RefuseDisplay();
        return;
    }
    Close(_uiMainMenu.Get(), false);
    Show(_uiCredits.Get(), false);
}

void UIController::DisplayUIShop() {
    PlayButtonClick();
    SetPlayerVisibleFor(UIType::Shop);
    // Without a shop screen in the scene the menu stays up rather than
    // leaving the player in front of nothing.
    if (_activeUI != UIType::MainMenu || _uiShop.Get() == nullptr) {
        RefuseDisplay();
        return;
    }
    Close(_uiMainMenu.Get(), false);
    Show(_uiShop.Get(), false);
}

void UIController::DisplayUIPause() {
    PlayButtonClick();
    _rewardActive = false;
    SetPlayerVisibleFor(UIType::Pause);
    // The game screen isn't closed: pause is an overlay on it and brings the modal background.
    if (_activeUI != UIType::Game) {
        RefuseDisplay();
        return;
    }
    Show(_uiPause.Get(), true);
}

void UIController::DisplayUIGameOver() {
    PlayButtonClick();
    _rewardActive = false;
    SetPlayerVisibleFor(UIType::GameOver);
    // A game lost while a tutorial page plays on: the tutorial makes way
    // (it comes back next game) rather than keeping the game-over away.
    if (_activeUI == UIType::Tutorial) {
        if (game::UITutorial* tutorial = _uiTutorial.Get()) {
            tutorial->AbandonTutorial();
        }
        // Set again because AbandonTutorial has run since the first call. The game-over setting
        // must be the last one made.
        SetPlayerVisibleFor(UIType::GameOver);
    }
    // Reads _activeUI afresh. After a tutorial has made way, the game screen has to be the active
    // one again, or the game-over screen is refused.
    if (_activeUI != UIType::Game) {
        RefuseDisplay();
        return;
    }
    Show(_uiGameOver.Get(), true);
}

void UIController::DisplayUITutorial() {
    _rewardActive = false;
    SetPlayerVisibleFor(UIType::Tutorial);
    if (_activeUI != UIType::Game || _uiTutorial.Get() == nullptr) {
        RefuseDisplay();
        return;
    }
    // The tutorial's own setting decides whether it shows the background.
    Show(_uiTutorial.Get(), false);
}

void UIController::DisplayUIConfirm() {
    SetPlayerVisibleFor(UIType::Confirm);
    // Pause and the tutorial aren't in this list, nor are the dialogs themselves, so a question
    // can't open over another question or over an info message.
    if (!IsOneOf(_activeUI, {UIType::Game, UIType::MainMenu, UIType::Options, UIType::Credits, UIType::Shop,
                             UIType::GameOver})) {
        RefuseDisplay();
        return;
    }
    Show(_uiConfirm.Get(), true);
}

void UIController::DisplayUIInfo() {
    PlayButtonClick();
    SetPlayerVisibleFor(UIType::Info);
    // An open question stays on top: the info request is dropped here without the log line that
    // other refusals write.
    if (_activeUI == UIType::Confirm) {
        return;
    }
    if (!IsOneOf(_activeUI, {UIType::Display, UIType::Game, UIType::MainMenu, UIType::Options,
                             UIType::Credits, UIType::Shop, UIType::GameOver})) {
        RefuseDisplay();
        return;
    }
    Show(_uiInfo.Get(), true);
}

// Takes one step back from the active screen. A menu page returns to the main menu and an overlay
// closes onto what lies under it, while the game and the main menu have nothing to go back to and
// open pause and the quit question instead.
void UIController::UIHide() {
    if (!_uiHideEnabled) {
        return;
    }
    PlayButtonClick();
    switch (_activeUI) {
    case UIType::Game:
        // The pause screen itself refuses while pausing is closed.
        Show(_uiPause.Get(), true);
        return;
    case UIType::MainMenu:
        if (game::UIConfirm* confirm = _uiConfirm.Get()) {
            confirm->QuitApplication();
        }
        return;
    case UIType::Options:
    case UIType::Credits:
    case UIType::Shop: {
        // The casts are needed because the conditional operator can't find a common type for
        // pointers to three different screen classes.
        UIScreen* screen = _activeUI == UIType::Options   ? static_cast<UIScreen*>(_uiOptions.Get())
                           : _activeUI == UIType::Credits ? static_cast<UIScreen*>(_uiCredits.Get())
                                                          : static_cast<UIScreen*>(_uiShop.Get());
        SetPlayerVisibleFor(UIType::MainMenu);
        Close(screen, false);
        Show(_uiMainMenu.Get(), false);
        return;
    }
    case UIType::Pause:
        SetPlayerVisibleFor(UIType::Game);
        Close(_uiPause.Get(), true);
        return;
    // GameOver is still active at this point, so DisplayUIGame takes its matching case: it closes
    // the game-over screen with the background and shows the game screen.
    case UIType::GameOver:
        DisplayUIGame();
        return;
    case UIType::Tutorial:
        SetPlayerVisibleFor(UIType::Game);
        Close(_uiTutorial.Get(), true);
        return;
    case UIType::Confirm:
        // Opening the dialog made the screen under it _previousUI, so that value tells
        // HideDialogOver what comes into view.
        if (game::UIConfirm* confirm = _uiConfirm.Get()) {
            HideDialogOver(*confirm, _previousUI);
        }
        return;
    case UIType::Info:
        if (game::UIInfo* info = _uiInfo.Get()) {
            HideDialogOver(*info, _previousUI);
        }
        return;
    // These are written out instead of using a default, so a compiler that checks switches over
    // enums can point out a new screen type that has no case here.
    case UIType::Display:
    case UIType::Privacy:
    case UIType::Mission:
    case UIType::RateGame:
        break;
    }
    Debug::Log(kHideRefused);
}

// Takes the same steps as the tutorial case of UIHide but doesn't ask _uiHideEnabled, so the
// tutorial can be closed while hiding is switched off.
void UIController::CloseTutorial() {
    if (_activeUI != UIType::Tutorial) {
        return;
    }
    PlayButtonClick();
    SetPlayerVisibleFor(UIType::Game);
    Close(_uiTutorial.Get(), true);
}

// Closing a dialog over another overlay keeps the modal background for that
// overlay instead of flashing it away and back.
void UIController::HideDialogOver(UIScreen& dialog, UIType screenUnderneath) {
    if (IsMenuScreen(screenUnderneath)) {
        SetPlayerVisibleFor(screenUnderneath);
        dialog.Hide(true);
        return;
    }
    // Confirm closed over GameOver keeps the background, since GameOver closes only by its own
    // buttons. Info closed over Confirm keeps it as well, since another dialog still needs it.
    // Over Game neither test holds and the background goes too. A dialog recorded as lying under
    // itself doesn't count as another one.
    const bool otherDialog =
        IsOneOf(screenUnderneath, {UIType::Confirm, UIType::Info}) && screenUnderneath != dialog.ScreenType();
    const bool keepBackground = ClosedOnlyByItsButtons(screenUnderneath) || otherDialog;
    dialog.Hide(!keepBackground);
}

void UIController::UIBackground() {
    if (ClosedOnlyByItsButtons(_activeUI)) {
        return;
    }
    UIHide();
}

// Gives null both for a screen type without a reference here and for a reference that is empty.
// The caller handles the two alike.
engine::SceneObject* UIController::ScreenObjectOf(UIType screen) const {
    const engine::Component* component = nullptr;
    switch (screen) {
    case UIType::Game:
        component = _uiGame.Get();
        break;
    case UIType::MainMenu:
        component = _uiMainMenu.Get();
        break;
    case UIType::Options:
        component = _uiOptions.Get();
        break;
    case UIType::Credits:
        component = _uiCredits.Get();
        break;
    case UIType::Shop:
        component = _uiShop.Get();
        break;
    case UIType::Pause:
        component = _uiPause.Get();
        break;
    case UIType::GameOver:
        component = _uiGameOver.Get();
        break;
    case UIType::Tutorial:
        component = _uiTutorial.Get();
        break;
    case UIType::Confirm:
        component = _uiConfirm.Get();
        break;
    case UIType::Info:
        component = _uiInfo.Get();
        break;
    case UIType::Display:
    case UIType::Privacy:
    case UIType::Mission:
    case UIType::RateGame:
        break;
    }
    return component != nullptr ? &component->Object() : nullptr;
}

void UIController::SetUIBackgroundToPreviousUI() {
    if (_previousUI == UIType::Display) {
        return;
    }
    engine::RectTransform* background = _uiBackgroundRectTransform.Get();
    if (background == nullptr) {
        return;
    }
    // The background becomes the first child of the previous screen's object, so it is drawn
    // behind that screen's other children.
    if (engine::SceneObject* screen = ScreenObjectOf(_previousUI)) {
        background->SetParent(&screen->GetTransform(), false);
        background->SetAsFirstSibling();
        return;
    }
    Debug::Log(kBackgroundRefused);
    // With no screen object to attach to, the background is taken off its present parent, so it
    // doesn't stay under a screen it no longer belongs to.
    background->SetParent(nullptr, false);
    background->SetAsFirstSibling();
}

// Disables the button component; the listener added in OnCreated stays attached to it.
void UIController::RemoveUIBackgroundButtonListeners() {
    if (engine::SceneObject* background = _uiBackgroundGO.Get()) {
        if (engine::ui::Button* button = background->GetComponent<engine::ui::Button>()) {
            button->SetEnabled(false);
        }
    }
}

void UIController::EnableUIHide() {
    _uiHideEnabled = true;
}

// Blocks whatever goes through UIHide: the back key, taps on the background and the closing step
// of the reward question. The display operations and CloseTutorial still work.
void UIController::DisableUIHide() {
    _uiHideEnabled = false;
}

// The flag follows the request even when the scene has no offer object, so the countdown in
// OnAfterFrame runs the same way with or without one.
void UIController::EnableRewardBasedVideoAdPlus(bool onOff) {
    if (engine::SceneObject* offer = _rewardBasedVideoAdCurrencyContainerObject.Get()) {
        offer->SetActive(onOff);
    }
    _rewardActive = onOff;
}

// Reaches every UIAnimator the search finds, including those on inactive objects and not just the
// screens referenced here.
void UIController::HideAllUI() {
    for (UIAnimator* animator : engine::FindAll<UIAnimator>(engine::IncludeInactive::Yes)) {
        animator->HideUI();
    }
}

void UIController::HideAllUIExceptFirstUI() {
    // Has to come first, since it hides the first screen along with the rest. That screen is then
    // brought back through its animator, not through UIScreen::Display.
    HideAllUI();
    const UIScreen* first = nullptr;
    switch (_firstUI) {
    case FirstUIType::Game:
        first = _uiGame.Get();
        break;
    case FirstUIType::MainMenu:
        first = _uiMainMenu.Get();
        break;
    }
    if (first != nullptr) {
        if (UIAnimator* animator = first->GetUIAnimator()) {
            animator->DisplayUI();
        }
    }
}

// Asks the same setting as OnFirstFrame, so a caller can repeat the launch step without checking
// it.
void UIController::HideAllUIExceptFirstUIOnLaunch() {
    if (_hideAllExceptFirstUIOnLaunch) {
        HideAllUIExceptFirstUI();
    }
}

// Only stores the choice. It shows the next time HideAllUIExceptFirstUI runs.
void UIController::SetFirstUI(FirstUIType firstUI) {
    _firstUI = firstUI;
}

void UIController::SetDeviceOrientation(DeviceOrientationType deviceOrientationType) {
    // FollowWindowShape compares the window with this field. If it weren't updated, the layout
    // would be set again on every frame.
    _deviceOrientationType = deviceOrientationType;
    ScreenState::SetLayout(*this, ScreenLayoutOf(deviceOrientationType));
    // The wide reference resolution goes with Portrait.
    switch (deviceOrientationType) {
    case DeviceOrientationType::Portrait:
        SetCanvasScalerReferenceResolution(480, 320);
        break;
    case DeviceOrientationType::Landscape:
        SetCanvasScalerReferenceResolution(320, 480);
        break;
    }
}

void UIController::SetCanvasScalerReferenceResolution(int width, int height) {
    auto* scaler = Object().GetComponentInChildren<engine::ui::CanvasScaler>(engine::IncludeInactive::Yes);
    if (scaler == nullptr) {
        return;
    }
    scaler->SetScaleMode(engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({static_cast<float>(width), static_cast<float>(height)});
    scaler->SetScreenMatchMode(engine::ui::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    // Halfway between following the width and following the height, so both count equally in the
    // scale.
    scaler->SetMatchWidthOrHeight(0.5f);
}

// Each screen that can hide the player has its own bit in _hidePlayerOnUI, which is a registered
// field. Changing a number here would change what values already stored in it mean. Display and
// RateGame give 0 and so never hide the player.
std::uint32_t UIController::HidePlayerBitOf(UIType screen) {
    switch (screen) {
    case UIType::Game:
        return 1u;
    case UIType::Privacy:
        return 2u;
    case UIType::MainMenu:
        return 4u;
    case UIType::Options:
        return 8u;
    case UIType::Credits:
        return 16u;
    case UIType::Shop:
        return 32u;
    case UIType::Mission:
        return 64u;
    case UIType::Pause:
        return 128u;
    case UIType::GameOver:
        return 256u;
    case UIType::Tutorial:
        return 512u;
    case UIType::Confirm:
        return 1024u;
    case UIType::Info:
        return 2048u;
    case UIType::Display:
    case UIType::RateGame:
        break;
    }
    return 0u;
}

bool UIController::HidesPlayerOn(UIType screen) const {
    // A mask of 132 is 4 + 128 and hides the player on the main menu and on pause. For Game the
    // test is 132 & 1, which is 0, so the player stays.
    return (static_cast<std::uint32_t>(_hidePlayerOnUI) & HidePlayerBitOf(screen)) != 0;
}

void UIController::SetPlayerVisibleFor(UIType screen) {
    EnablePlayerController(!HidesPlayerOn(screen));
}

void UIController::EnablePlayerController(bool enabled) const {
    if (PlayerController* player = PlayerController::Instance()) {
        player->EnablePlayerController(enabled);
    }
}

bool UIController::CustomBannerAdDisplayed() const { return AdLinks::Get().CustomAdDisplaying(); }

} // namespace game
