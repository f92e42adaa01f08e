#pragma once
// The options screen. It comes in two layouts chosen in the scene, sliders
// and toggles or on/off image buttons; with the buttons the volumes are either
// full or silent, which the audio asks about through its links.

#include "UIScreen.h"

#include "engine/Assets.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"

namespace game {

class UIOptions : public UIScreen {
    ENGINE_TYPE(UIOptions, UIScreen)
public:
    enum class UIOptionsType { Default = 0, Image = 1 };

    UIController::UIType ScreenType() const override { return UIController::UIType::Options; }

    // Slider changes, 0 to 1.
    void SetBackgroundMusicVolume(float volume);
    void SetSoundEffectsVolume(float volume);
    void SwitchBackgroundMusic();
    void SwitchSoundEffects();
    void SwitchVibrate();
    void SwitchTutorial();
    void SetupBackgroundMusic();
    void SetupSoundEffects();
    void SetupVibrate();
    void SetupTutorial();
    // Re-applies the four stored settings to the audio and the controls.
    void UpdateGameUI();
    void ConfirmEnableTutorial();
    void ConfirmResetGame();

    UIOptionsType CurrentUIOptions() const { return _uiOptionsType; }
    void SetUIOptionsType(UIOptionsType type);
    engine::ui::Slider* BackgroundMusicSlider() const { return _backgroundMusicSlider.Get(); }
    engine::ui::Slider* SoundEffectsSlider() const { return _soundEffectsSlider.Get(); }
    engine::ui::Toggle* VibrateToggle() const { return _vibrateToggle.Get(); }
    engine::ui::Toggle* TutorialToggle() const { return _tutorialToggle.Get(); }
    engine::ui::Image* MusicImage() const { return _musicImage.Get(); }
    engine::ui::Image* SoundImage() const { return _soundImage.Get(); }
    engine::ui::Image* VibrateImage() const { return _vibrateImage.Get(); }
    engine::ui::Image* TutorialImage() const { return _tutorialImage.Get(); }

protected:
    void OnCreated() override;
    void AfterHide() override;

private:
    void ShowLayoutContainer();
    static void ShowSprite(engine::ui::Image* image, const engine::AssetRef<engine::Sprite>& sprite);

    UIOptionsType _uiOptionsType = UIOptionsType::Default;
    engine::Ref<engine::ui::Slider> _backgroundMusicSlider;
    engine::Ref<engine::ui::Slider> _soundEffectsSlider;
    engine::Ref<engine::ui::Toggle> _vibrateToggle;
    engine::Ref<engine::ui::Toggle> _tutorialToggle;
    engine::Ref<engine::ui::Image> _musicImage;
    engine::Ref<engine::ui::Image> _soundImage;
    engine::Ref<engine::ui::Image> _vibrateImage;
    engine::Ref<engine::ui::Image> _tutorialImage;
    engine::AssetRef<engine::Sprite> _musicOnSprite;
    engine::AssetRef<engine::Sprite> _musicOffSprite;
    engine::AssetRef<engine::Sprite> _soundOnSprite;
    engine::AssetRef<engine::Sprite> _soundOffSprite;
    engine::AssetRef<engine::Sprite> _vibrateOnSprite;
    engine::AssetRef<engine::Sprite> _vibrateOffSprite;
    engine::AssetRef<engine::Sprite> _tutorialOnSprite;
    engine::AssetRef<engine::Sprite> _tutorialOffSprite;
    // The two layouts' containers; the one of _uiOptionsType is shown.
    engine::Ref<engine::SceneObject> _defaultLayoutContainer;
    engine::Ref<engine::SceneObject> _imageLayoutContainer;
};

} // namespace game
