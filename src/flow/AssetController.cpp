#include "AssetController.h"

#include "SingleInstance.h"

#include "engine/Reflect.h"

namespace game {

void AssetController::Describe(engine::TypeBuilder<AssetController>& type) {
    type.Field("SpriteAsset", &AssetController::SpriteAsset);
}
ENGINE_DEFINE_TYPE(AssetController)

void AssetController::OnCreated() {
    ClaimSingleInstance(_instance, *this);
}

} // namespace game
