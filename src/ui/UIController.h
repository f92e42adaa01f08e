#pragma once
// The stack of screens and the one modal background they share. The folders
// below the screens read the top of the stack every frame, so it is published
// to services/ScreenState rather than read from here. The display guards (in
// the .cpp) keep a tap that arrives mid-animation from stacking a screen on
// the wrong one. It must be created before the screens: their animators take
// the background from it.

#include "services/ScreenState.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/ui/UI.h"

#include <cstdint>
#include <vector>

namespace game {

class UIScreen;
class UIGame;
class UIMainMenu;
class UIOptions;
class UICredits;
class UIPause;
class UIGameOver;
class UIConfirm;
class UIInfo;
class UIShop;
class UITutorial;
class CoinContainer;

class UIController : public engine::Component {
    ENGINE_TYPE(UIController, engine::Component)
public:
    using UIType = game::UIType;
    // Bits per screen, not UIType values: the two screens that never hide the
    // robot have none, so the later bits are shifted.
    enum class HidePlayerOnUI : std::uint32_t {
        Game = 1,
        Privacy = 2,
        MainMenu = 4,
        Options = 8,
        Credits = 16,
        Shop = 32,
        Mission = 64,
        Pause = 128,
        GameOver = 256,
        Tutorial = 512,
        Confirm = 1024,
        Info = 2048,
    };
    enum class FirstUIType { MainMenu = 0, Game = 1 };
    enum class DeviceOrientationType { Portrait = 0, Landscape = 1 };

    static UIController* Instance() { return _instance.Get(); }

    // The stack of shown screens.
    void PushUI(UIType activeUI);
    void PopUI();

    void DisplayUIMainMenu();
    void DisplayUIGame();
    void DisplayUIOptions();
    void DisplayUICredits();
    void DisplayUIShop();
    void DisplayUIPause();
    void DisplayUIGameOver();
    void DisplayUITutorial();
    void DisplayUIConfirm();
    void DisplayUIInfo();

    // The back action: the back key, a tap on the background, a dialog's button.
    void UIHide();
    // The tutorial's own way out (its play button), which the switch that
    // holds the back action back does not stop.
    void CloseTutorial();
    // A tap on the shared background: the back action, except over the pause,
    // game-over, tutorial and rate-game screens.
    void UIBackground();
    // Moves the background behind the screen that was in front before the current one.
    void SetUIBackgroundToPreviousUI();
    // Taps on the background stop acting, for good.
    void RemoveUIBackgroundButtonListeners();
    void EnableUIHide();
    void DisableUIHide();
    void EnableRewardBasedVideoAdPlus(bool onOff);

    void HideAllUI();
    void HideAllUIExceptFirstUI();
    void HideAllUIExceptFirstUIOnLaunch();
    void SetFirstUI(FirstUIType firstUI);
    void SetDeviceOrientation(DeviceOrientationType deviceOrientationType);
    void SetCanvasScalerReferenceResolution(int width, int height);
    // A desktop window may be any shape and change it at any time: with this
    // set, the orientation is the window's (landscape only when clearly wider
    // than tall), checked every frame.
    void SetOrientationFollowsWindow(bool follows) { _orientationFollowsWindow = follows; }
    bool OrientationFollowsWindow() const { return _orientationFollowsWindow; }

    // The player's robot visible unless `screen`'s bit of HidePlayerOnUIScreen
    // is set (screens without a bit: visible).
    void SetPlayerVisibleFor(UIType screen);
    bool HidesPlayerOn(UIType screen) const;
    static std::uint32_t HidePlayerBitOf(UIType screen);

    engine::ui::Canvas* UICanvas() const { return _uiCanvas.Get(); }
    engine::SceneObject* UIBackgroundGO() const { return _uiBackgroundGO.Get(); }
    game::CoinContainer* CoinContainer() const;
    engine::RectTransform* UIBackgroundRectTransform() const { return _uiBackgroundRectTransform.Get(); }
    DeviceOrientationType DeviceOrientation() const { return _deviceOrientationType; }
    const std::vector<UIType>& UIStack() const { return _uiStack; }
    UIType ActiveUI() const { return _activeUI; }
    UIType PreviousUI() const { return _previousUI; }
    UIType PreviouslyUsedUI() const { return _previouslyUsedUI; }
    bool UIHideEnabled() const { return _uiHideEnabled; }
    bool HideAllExceptFirstUIOnLaunch() const { return _hideAllExceptFirstUIOnLaunch; }
    FirstUIType FirstUI() const { return _firstUI; }
    HidePlayerOnUI HidePlayerOnUIScreen() const { return _hidePlayerOnUI; }
    void SetHidePlayerOnUIScreen(HidePlayerOnUI hidePlayerOnUI) { _hidePlayerOnUI = hidePlayerOnUI; }
    game::UIGame* UIGame() const;
    game::UIMainMenu* UIMainMenu() const;
    game::UIOptions* UIOptions() const;
    game::UICredits* UICredits() const;
    game::UIShop* UIShop() const;
    game::UIPause* UIPause() const;
    game::UIGameOver* UIGameOver() const;
    game::UITutorial* UITutorial() const;
    game::UIConfirm* UIConfirm() const;
    game::UIInfo* UIInfo() const;
    // The privacy screen's object; its controller belongs to the ad layer above the screens.
    engine::SceneObject* UIPrivacyObject() const { return _uiPrivacyController.Get(); }
    engine::SceneObject* RewardBasedVideoAdCurrencyContainerObject() const {
        return _rewardBasedVideoAdCurrencyContainerObject.Get();
    }
    float RewardedPlusTimer() const { return _rewardedPlusTimer; }
    float RewardedPlusInterval() const { return _rewardedPlusInterval; }
    bool RewardActive() const { return _rewardActive; }

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnAfterFrame() override;

private:
    void SetActiveUI(UIType activeUI);
    void FollowWindowShape();
    void RefuseDisplay() const;
    void PlayButtonClick() const;
    // The screen object of a UIType, null for the entries without a screen.
    engine::SceneObject* ScreenObjectOf(UIType screen) const;
    void HideDialogOver(UIScreen& dialog, UIType screenUnderneath);

    // The robot below the screens, and the ad layer above them (see the definitions).
    void EnablePlayerController(bool enabled) const;
    bool CustomBannerAdDisplayed() const;

    static inline engine::Ref<UIController> _instance;

    engine::Ref<engine::ui::Canvas> _uiCanvas;
    engine::Ref<engine::SceneObject> _uiBackgroundTemplate;
    engine::Ref<engine::SceneObject> _uiBackgroundGO;
    engine::Ref<engine::RectTransform> _uiBackgroundRectTransform;
    engine::Ref<game::CoinContainer> _coinContainer;
    DeviceOrientationType _deviceOrientationType = DeviceOrientationType::Portrait;
    bool _orientationFollowsWindow = false;
    std::vector<UIType> _uiStack;
    UIType _activeUI = UIType::Display;
    UIType _previousUI = UIType::Display;
    UIType _previouslyUsedUI = UIType::Display;
    bool _uiHideEnabled = true;
    bool _hideAllExceptFirstUIOnLaunch = true;
    FirstUIType _firstUI = FirstUIType::MainMenu;
    HidePlayerOnUI _hidePlayerOnUI{};
    engine::Ref<game::UIGame> _uiGame;
    engine::Ref<game::UIMainMenu> _uiMainMenu;
    engine::Ref<game::UIOptions> _uiOptions;
    engine::Ref<game::UICredits> _uiCredits;
    engine::Ref<game::UIShop> _uiShop;
    engine::Ref<game::UIPause> _uiPause;
    engine::Ref<game::UIGameOver> _uiGameOver;
    engine::Ref<game::UITutorial> _uiTutorial;
    engine::Ref<game::UIConfirm> _uiConfirm;
    engine::Ref<game::UIInfo> _uiInfo;
    engine::Ref<engine::SceneObject> _uiPrivacyController;
    engine::Ref<engine::SceneObject> _rewardBasedVideoAdCurrencyContainerObject;
    float _rewardedPlusTimer = 0.0f;
    float _rewardedPlusInterval = 1.0f;
    bool _rewardActive = false;
};

} // namespace game
