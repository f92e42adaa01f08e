#include "LoadSceneController.h"

#include "common/SingleInstance.h"

#include "engine/Engine.h"
#include "engine/Reflect.h"
#include "engine/tween/Tween.h"

namespace game {

void LoadSceneController::Describe(engine::TypeBuilder<LoadSceneController>& type) {
    type.Field("_nimbrelLogoImage", &LoadSceneController::_nimbrelLogoImage)
        .Field("_mainSceneName", &LoadSceneController::_mainSceneName);
}
ENGINE_DEFINE_TYPE(LoadSceneController)

void LoadSceneController::OnCreated() {
    if (!ClaimSingleInstance(_instance, *this)) {
        return;
    }
    if (engine::ui::Image* logo = _nimbrelLogoImage.Get()) {
        logo->SetAlpha(0.0f);
    }
}

void LoadSceneController::OnFirstFrame() {
    StartRoutine(SetUp());
    StartRoutine(Timer());
}

engine::Routine LoadSceneController::SetUp() {
    if (engine::ui::Image* logo = _nimbrelLogoImage.Get()) {
        engine::Tween::Fade(*logo, 1.0f, kLogoFadeSeconds);
    }
    _loadScene = engine::SceneManager::LoadSceneAsync(_mainSceneName);
    _loadScene->SetAllowSceneActivation(false);
    while (true) {
        if (_loadScene->IsDone()) {
            engine::Destroy(&Object());
            co_return;
        }
        // A headless run switches on the frame the timer ends, however long
        // the read takes on a busy machine, so seeded runs repeat exactly.
        if (_timerDone && engine::Engine::Headless()) {
            _loadScene->WaitUntilRead();
        }
        // 0.9 is where a held-back load waits, ready to be switched in.
        if (_loadScene->Progress() >= 0.9f && _timerDone) {
            _timerDone = false;
            _loadScene->SetAllowSceneActivation(true);
        }
        co_await engine::Wait::NextFrame();
    }
}

engine::Routine LoadSceneController::Timer() {
    co_await engine::Wait::Seconds(kMinimumLogoSeconds);
    _timerDone = true;
}

} // namespace game
