#include "AssetController.h"

#include "common/SingleInstance.h"

#include "services/AudioAsset.h"

#include "engine/Reflect.h"

namespace game {

void AssetController::Describe(engine::TypeBuilder<AssetController>& type) {
    type.Field("AudioAsset", &AssetController::AudioAsset)
        .Field("SpriteAsset", &AssetController::SpriteAsset);
}
ENGINE_DEFINE_TYPE(AssetController)

void AssetController::OnCreated() {
    ClaimSingleInstance(_instance, *this);
}

} // namespace game
