/*
 * Moves the music, effects, vibration and tutorial settings between the save data, the audio and
 * the controls of the active layout. A change enters through a Set or Switch method, which updates
 * the save data in memory; the Switch methods then call the matching Setup method, which reads the
 * data back and brings the audio or the control in line with it. This class asks for a save only
 * in AfterHide. The controllers are looked up anew on each use, and a missing one just skips its
 * part of the work.
 */
#include "UIOptions.h"

#include "UIConfirm.h"

#include "save/SaveGameController.h"
#include "services/AudioController.h"

#include "engine/Reflect.h"

namespace game {

void UIOptions::Describe(engine::TypeBuilder<UIOptions>& type) {
    type.Field("_uiOptionsType", &UIOptions::_uiOptionsType)
        .Field("_backgroundMusicSlider", &UIOptions::_backgroundMusicSlider)
        .Field("_soundEffectsSlider", &UIOptions::_soundEffectsSlider)
        .Field("_vibrateToggle", &UIOptions::_vibrateToggle)
        .Field("_tutorialToggle", &UIOptions::_tutorialToggle)
        .Field("_musicImage", &UIOptions::_musicImage)
        .Field("_soundImage", &UIOptions::_soundImage)
        .Field("_vibrateImage", &UIOptions::_vibrateImage)
        .Field("_tutorialImage", &UIOptions::_tutorialImage)
        .Field("_musicOnSprite", &UIOptions::_musicOnSprite)
        .Field("_musicOffSprite", &UIOptions::_musicOffSprite)
        .Field("_soundOnSprite", &UIOptions::_soundOnSprite)
        .Field("_soundOffSprite", &UIOptions::_soundOffSprite)
        .Field("_vibrateOnSprite", &UIOptions::_vibrateOnSprite)
        .Field("_vibrateOffSprite", &UIOptions::_vibrateOffSprite)
        .Field("_tutorialOnSprite", &UIOptions::_tutorialOnSprite)
        .Field("_tutorialOffSprite", &UIOptions::_tutorialOffSprite)
        .Field("_defaultLayoutContainer", &UIOptions::_defaultLayoutContainer)
        .Field("_imageLayoutContainer", &UIOptions::_imageLayoutContainer)
        .Operation("SetBackgroundMusicVolume", &UIOptions::SetBackgroundMusicVolume)
        .Operation("SetSoundEffectsVolume", &UIOptions::SetSoundEffectsVolume)
        .Operation("SwitchBackgroundMusic", &UIOptions::SwitchBackgroundMusic)
        .Operation("SwitchSoundEffects", &UIOptions::SwitchSoundEffects)
        .Operation("SwitchVibrate", &UIOptions::SwitchVibrate)
        .Operation("SwitchTutorial", &UIOptions::SwitchTutorial)
        .Operation("SetupBackgroundMusic", &UIOptions::SetupBackgroundMusic)
        .Operation("SetupSoundEffects", &UIOptions::SetupSoundEffects)
        .Operation("SetupVibrate", &UIOptions::SetupVibrate)
        .Operation("SetupTutorial", &UIOptions::SetupTutorial)
        .Operation("UpdateGameUI", &UIOptions::UpdateGameUI)
        .Operation("ConfirmEnableTutorial", &UIOptions::ConfirmEnableTutorial)
        .Operation("ConfirmResetGame", &UIOptions::ConfirmResetGame);
}
ENGINE_DEFINE_TYPE(UIOptions)

namespace {

// Points into the save controller's own data, so a write through it changes the stored settings
// directly. Null without a save controller.
SaveGameData* Data() {
    SaveGameController* save = SaveGameController::Instance();
    return save != nullptr ? &save->SaveGameData() : nullptr;
}

void PlayButtonClick() {
    if (AudioController* audio = AudioController::Instance()) {
        audio->PlaySoundEffect(AudioController::SoundEffectType::ButtonClick);
    }
}

void SetMusicVolume(float volume) {
    if (AudioController* audio = AudioController::Instance()) {
        audio->SetBackgroundMusicVolume(volume);
    }
}

void SetEffectsVolume(float volume) {
    if (AudioController* audio = AudioController::Instance()) {
        audio->SetSoundEffectsVolume(volume);
    }
}

} // namespace

void UIOptions::OnCreated() {
    // The base method finds the screen's UIAnimator; without this call Display and Hide would run
    // with no animation.
    UIScreen::OnCreated();
    ShowLayoutContainer();
}

void UIOptions::SetUIOptionsType(UIOptionsType type) {
    _uiOptionsType = type;
    // Only the containers change here. The controls of the newly shown layout take the stored
    // values when the Setup methods run.
    ShowLayoutContainer();
}

void UIOptions::ShowLayoutContainer() {
    // Both containers follow this one flag, so when both are assigned exactly one is made active.
    const bool image = _uiOptionsType == UIOptionsType::Image;
    if (engine::SceneObject* container = _defaultLayoutContainer.Get()) {
        container->SetActive(!image);
    }
    if (engine::SceneObject* container = _imageLayoutContainer.Get()) {
        container->SetActive(image);
    }
}

void UIOptions::ShowSprite(engine::ui::Image* image, const engine::AssetRef<engine::Sprite>& sprite) {
    if (image != nullptr) {
        image->SetSprite(sprite.Get());
    }
}

void UIOptions::SetBackgroundMusicVolume(float volume) {
    // The sound follows the slider at once, while the value waits in memory for the save in
    // AfterHide, so dragging does not ask for a save on every step.
    SetMusicVolume(volume);
    if (SaveGameData* data = Data()) {
        data->BackgroundMusicVolume = volume;
    }
}

void UIOptions::SetSoundEffectsVolume(float volume) {
    SetEffectsVolume(volume);
    if (SaveGameData* data = Data()) {
        data->SoundEffectsVolume = volume;
    }
}

void UIOptions::SwitchBackgroundMusic() {
    PlayButtonClick();
    if (SaveGameData* data = Data()) {
        // This flag matters only to the Image layout: in the Default layout SetupBackgroundMusic
        // applies the stored slider volume and does not look at the flag.
        data->BackgroundMusicEnabled = !data->BackgroundMusicEnabled;
    }
    SetupBackgroundMusic();
}

void UIOptions::SwitchSoundEffects() {
    PlayButtonClick();
    if (SaveGameData* data = Data()) {
        data->SoundEffectsEnabled = !data->SoundEffectsEnabled;
    }
    SetupSoundEffects();
}

void UIOptions::SwitchVibrate() {
    PlayButtonClick();
    if (SaveGameData* data = Data()) {
        // In the Default layout the toggle itself holds the new state, so it is copied. An image
        // button holds no state, so the stored flag is flipped instead.
        if (_uiOptionsType == UIOptionsType::Default) {
            if (const engine::ui::Toggle* toggle = _vibrateToggle.Get()) {
                data->VibrateEnabled = toggle->IsOn();
            }
        } else {
            data->VibrateEnabled = !data->VibrateEnabled;
        }
    }
    SetupVibrate();
}

void UIOptions::SwitchTutorial() {
    PlayButtonClick();
    if (SaveGameData* data = Data()) {
        if (_uiOptionsType == UIOptionsType::Default) {
            // Without a toggle reference the stored flag stays as it was.
            if (const engine::ui::Toggle* toggle = _tutorialToggle.Get()) {
                data->TutorialEnabled = toggle->IsOn();
            }
        } else {
            data->TutorialEnabled = !data->TutorialEnabled;
        }
    }
    SetupTutorial();
}

void UIOptions::SetupBackgroundMusic() {
    const SaveGameData* data = Data();
    if (data == nullptr) {
        return;
    }
    if (_uiOptionsType == UIOptionsType::Image) {
        const bool on = data->BackgroundMusicEnabled;
        // An on/off button has no level, so the volume is 1 or 0. The stored slider volume is not
        // overwritten: with 0.4 stored, switching on gives 1 here, and the Default layout would
        // still apply 0.4.
        SetMusicVolume(on ? 1.0f : 0.0f);
        ShowSprite(_musicImage.Get(), on ? _musicOnSprite : _musicOffSprite);
        return;
    }
    SetMusicVolume(data->BackgroundMusicVolume);
    if (engine::ui::Slider* slider = _backgroundMusicSlider.Get()) {
        // Set without notifying, so that this update does not come back through
        // SetBackgroundMusicVolume.
        slider->SetValueWithoutNotify(data->BackgroundMusicVolume);
    }
}

void UIOptions::SetupSoundEffects() {
    const SaveGameData* data = Data();
    if (data == nullptr) {
        return;
    }
    if (_uiOptionsType == UIOptionsType::Image) {
        const bool on = data->SoundEffectsEnabled;
        SetEffectsVolume(on ? 1.0f : 0.0f);
        ShowSprite(_soundImage.Get(), on ? _soundOnSprite : _soundOffSprite);
        return;
    }
    // The audio is set even when no slider is assigned, so the stored volume applies without the
    // control.
    SetEffectsVolume(data->SoundEffectsVolume);
    if (engine::ui::Slider* slider = _soundEffectsSlider.Get()) {
        slider->SetValueWithoutNotify(data->SoundEffectsVolume);
    }
}

void UIOptions::SetupVibrate() {
    const SaveGameData* data = Data();
    if (data == nullptr) {
        return;
    }
    if (_uiOptionsType == UIOptionsType::Image) {
        ShowSprite(_vibrateImage.Get(), data->VibrateEnabled ? _vibrateOnSprite : _vibrateOffSprite);
    } else if (engine::ui::Toggle* toggle = _vibrateToggle.Get()) {
        // A notification here could call SwitchVibrate again from inside itself and play a second
        // click.
        toggle->SetIsOnWithoutNotify(data->VibrateEnabled);
    }
}

void UIOptions::SetupTutorial() {
    const SaveGameData* data = Data();
    if (data == nullptr) {
        return;
    }
    if (_uiOptionsType == UIOptionsType::Image) {
        ShowSprite(_tutorialImage.Get(), data->TutorialEnabled ? _tutorialOnSprite : _tutorialOffSprite);
    } else if (engine::ui::Toggle* toggle = _tutorialToggle.Get()) {
        toggle->SetIsOnWithoutNotify(data->TutorialEnabled);
    }
}

void UIOptions::UpdateGameUI() {
    // Each of these calls reads the save data for itself and touches its own controls, so their
    // order does not matter.
    SetupBackgroundMusic();
    SetupSoundEffects();
    SetupVibrate();
    SetupTutorial();
}

void UIOptions::ConfirmEnableTutorial() {
    if (const UIController* controller = UIController::Instance()) {
        if (game::UIConfirm* confirm = controller->UIConfirm()) {
            confirm->EnableTutorial();
        }
    }
}

void UIOptions::ConfirmResetGame() {
    if (const UIController* controller = UIController::Instance()) {
        if (game::UIConfirm* confirm = controller->UIConfirm()) {
            confirm->ResetGame();
        }
    }
}

void UIOptions::AfterHide() {
    if (SaveGameController* save = SaveGameController::Instance()) {
        // Asked for on every hide, whether or not a setting was changed.
        save->SaveAfterChange();
    }
}

} // namespace game
