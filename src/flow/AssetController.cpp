/*
 * Registers the component's four asset fields by name and claims the shared instance slot when the
 * component is created.
 */
#include "AssetController.h"

#include "common/SingleInstance.h"

#include "services/AudioAsset.h"
#include "services/EntityAsset.h"

#include "engine/Reflect.h"

namespace game {

void AssetController::Describe(engine::TypeBuilder<AssetController>& type) {
    type.Field("AudioAsset", &AssetController::AudioAsset)
        .Field("SpriteAsset", &AssetController::SpriteAsset)
        .Field("EntityAsset", &AssetController::EntityAsset)
        .Field("PatternAsset", &AssetController::PatternAsset);
}
ENGINE_DEFINE_TYPE(AssetController)

void AssetController::OnCreated() {
    // Instance() reads this slot, so it cannot return this object before OnCreated has run.
    ClaimSingleInstance(_instance, *this);
}

} // namespace game
