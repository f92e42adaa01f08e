#pragma once
// The loading scene's logo and the background load of the main scene. The
// logo stays at least kMinimumLogoSeconds so a fast machine does not flash it.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/ui/UI.h"

#include <memory>
#include <string>

namespace game {

class LoadSceneController : public engine::Component {
    ENGINE_TYPE(LoadSceneController, engine::Component)
public:
    static constexpr float kMinimumLogoSeconds = 4.1f;
    static constexpr float kLogoFadeSeconds = 1.1f;

    static LoadSceneController* Instance() { return _instance.Get(); }
    // The background load of the main scene; null before the first frame.
    const engine::SceneLoad* MainSceneLoad() const { return _loadScene.get(); }

protected:
    void OnCreated() override;
    void OnFirstFrame() override;

private:
    engine::Routine SetUp();
    engine::Routine Timer();

    static inline engine::Ref<LoadSceneController> _instance;

    engine::Ref<engine::ui::Image> _nimbrelLogoImage;
    std::shared_ptr<engine::SceneLoad> _loadScene;
    bool _timerDone = false;
    // The scene to switch to; the game's main scene unless a test says otherwise.
    std::string _mainSceneName = "Game";
};

} // namespace game
