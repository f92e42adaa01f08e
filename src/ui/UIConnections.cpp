#include "UIConnections.h"

#include "UIController.h"
#include "UIOptions.h"
#include "UIPause.h"
#include "UIViewCoin.h"
#include "UIViewScore.h"

#include "flow/GameController.h"
#include "flow/WorldController.h"
#include "services/AudioController.h"

namespace game {

void ConnectUI() {
    WorldController::Links().SetPause.Connect([](bool enabled) {
        if (const UIController* ui = UIController::Instance()) {
            if (UIPause* pause = ui->UIPause()) {
                pause->SetPause(enabled);
            }
        }
    });
    // Every counter, also those on screens that are switched off, so none is
    // behind when its screen comes back.
    GameController::Links().UpdateScoreView.Connect([](float duration) {
        for (UIViewScore* view : engine::FindAll<UIViewScore>(engine::IncludeInactive::Yes)) {
            view->UpdateScoreText(duration);
        }
    });
    GameController::Links().UpdateCoinView.Connect([](float duration) {
        for (UIViewCoin* view : engine::FindAll<UIViewCoin>(engine::IncludeInactive::Yes)) {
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
