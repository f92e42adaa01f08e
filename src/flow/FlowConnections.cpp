/*
 * Gives the audio layer a lookup that asks for the audio asset on every call, null without an
 * AssetController.
 */
#include "FlowConnections.h"

#include "AssetController.h"

#include "services/AudioController.h"

namespace game {

void ConnectFlow() {
    AudioController::Links().AudioAsset.Connect([]() -> AudioAsset* {
        const AssetController* assets = AssetController::Instance();
        return assets != nullptr ? assets->AudioAsset.Get() : nullptr;
    });
}

} // namespace game
