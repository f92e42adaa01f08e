#include "UIConnections.h"

#include "UIController.h"
#include "UITutorial.h"
#include "UIOptions.h"
#include "UIPause.h"
#include "UIViewCoin.h"
#include "UIViewScore.h"

#include "arena/ArenaEvents.h"
#include "flow/GameController.h"
#include "flow/WorldController.h"
#include "services/AudioController.h"

#include "engine/DataError.h"
#include "engine/Scene.h"

#include <vector>

namespace game {

namespace {

// A scene whose tutorial could leave the player stuck (no pages, a page to
// play without a goal) is refused as it loads, like any other bad data.
void ValidateTutorials(engine::Scene& scene) {
    const std::string file = "scenes/" + scene.Name() + ".json";
    for (const UITutorial* tutorial : engine::FindAll<UITutorial>(engine::IncludeInactive::Yes)) {
        std::vector<engine::DataError> problems = UITutorial::Validate(*tutorial, file);
        if (!problems.empty()) {
            throw problems.front();
        }
    }
}

} // namespace

void ConnectUI() {
    // What happens in the arena counts towards the tutorial's goals.
    ArenaEvents().Raised.Connect([](const char* label) {
        const UIController* ui = UIController::Instance();
        if (UITutorial* tutorial = ui != nullptr ? ui->UITutorial() : nullptr) {
            tutorial->AddToCheckpointCondition(label);
        }
    });
    static const bool validating = [] {
        engine::SceneManager::OnSceneLoaded(&ValidateTutorials);
        return true;
    }();
    (void)validating;
    WorldController::Links().SetPause.Connect([](bool enabled) {
        if (const UIController* ui = UIController::Instance()) {
            if (UIPause* pause = ui->UIPause()) {
                pause->SetPause(enabled);
            }
        }
    });
    // Every counter, also those on screens that are switched off, so none is
    // behind when its screen comes back.
    // Scores and coins change all through a game: the look-ups keep their lists.
    GameController::Links().UpdateScoreView.Connect([](float duration) {
        static std::vector<UIViewScore*> views;
        engine::FindAll(views, engine::IncludeInactive::Yes);
        for (UIViewScore* view : views) {
            view->UpdateScoreText(duration);
        }
    });
    GameController::Links().UpdateCoinView.Connect([](float duration) {
        static std::vector<UIViewCoin*> views;
        engine::FindAll(views, engine::IncludeInactive::Yes);
        for (UIViewCoin* view : views) {
            view->UpdateCoinText(duration);
        }
    });
    AudioController::Links().OptionsScreenUsesSwitches.Connect([] {
        const UIController* ui = UIController::Instance();
        const UIOptions* options = ui != nullptr ? ui->UIOptions() : nullptr;
        return options != nullptr && options->CurrentUIOptions() != UIOptions::UIOptionsType::Default;
    });
}

} // namespace game
