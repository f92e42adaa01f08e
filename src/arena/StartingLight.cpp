/*
 * Keeps the ready flag that starts a game and the animator switch behind the countdown. OnFrame
 * follows the active screen and sets the switch and the unlit light to match. It never raises the
 * flag: only GameIsReady does that, while Setup, the pause button and the menu and game-over
 * screens lower it.
 */
#include "StartingLight.h"

#include "ArenaConnections.h"

#include "common/SingleInstance.h"
#include "services/AudioController.h"

#include "engine/Reflect.h"

namespace game {

namespace {

constexpr const char* kLightChanging = "isLightChanging";

void PlaySound(AudioController::SoundEffectType sound) {
    if (AudioController* audio = AudioController::Instance()) {
        audio->PlaySoundEffect(sound);
    }
}

} // namespace

void StartingLight::Describe(engine::TypeBuilder<StartingLight>& type) {
    type.Field("_noLight", &StartingLight::_noLight)
        .Operation("Setup", &StartingLight::Setup)
        .Operation("PlayStartingLightBeep", &StartingLight::PlayStartingLightBeep)
        .Operation("GameIsReady", &StartingLight::GameIsReady)
        .Operation("OnPauseMenuButtonPressed", &StartingLight::OnPauseMenuButtonPressed);
}
ENGINE_DEFINE_TYPE(StartingLight)

void StartingLight::OnCreated() {
    // An instance that fails the claim stops here with no animator, so its later animator steps
    // are skipped.
    if (!ClaimSingleInstance(_instance, *this)) {
        return;
    }
    _startingLightAnimator = GetComponent<engine::Animator>();
}

void StartingLight::Setup() {
    if (engine::Animator* animator = _startingLightAnimator.Get()) {
        animator->SetBool(kLightChanging, false);
    }
    _isGameReady = false;
}

void StartingLight::PlayStartingLightBeep() {
    PlaySound(AudioController::SoundEffectType::StartingLightBlip);
}

void StartingLight::GameIsReady() {
    PlaySound(AudioController::SoundEffectType::StartingLightGo);
    _isGameReady = true;
}

void StartingLight::OnPauseMenuButtonPressed() {
    if (engine::Animator* animator = _startingLightAnimator.Get()) {
        animator->SetBool(kLightChanging, false);
    }
    _isGameReady = false;
}

void StartingLight::OnFrame() {
    engine::Animator* animator = _startingLightAnimator.Get();
    engine::SceneObject* noLight = _noLight.Get();
    switch (ArenaActiveScreen()) {
    case ArenaScreen::Game:
        // Compared first so that SetActive is called only on a change, although this runs every
        // frame.
        if (noLight != nullptr && noLight->ActiveSelf()) {
            noLight->SetActive(false);
        }
        if (animator != nullptr) {
            // Written on every frame of the game screen, so a countdown stopped by Setup or the
            // pause button starts again on the next such frame.
            animator->SetBool(kLightChanging, true);
        }
        break;
    case ArenaScreen::MainMenu:
    case ArenaScreen::GameOver:
        if (animator != nullptr) {
            animator->SetBool(kLightChanging, false);
        }
        if (noLight != nullptr && !noLight->ActiveSelf()) {
            noLight->SetActive(true);
        }
        _isGameReady = false;
        break;
    // Leaves light, animator and flag as they were.
    case ArenaScreen::Other:
        break;
    }
}

} // namespace game
