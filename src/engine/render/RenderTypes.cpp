/*
 * Connects the render module to the engine's type registry, asset loading and render phase in one
 * call.
 */
#include "RenderTypes.h"

#include "engine/Assets.h"
#include "engine/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Sprite.h"
#include "engine/render/internal/SpriteLoader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

void RegisterRenderTypes() {
    TypeRegistry::Register<Sprite>();
    TypeRegistry::Register<SpriteRenderer>();
    TypeRegistry::Register<Camera>();
    TypeRegistry::Register<RenderSettings>();
    // Sprites are built from picture files, so they need their own loader; RenderSettings is an
    // asset too but gets none here.
    Assets::RegisterLoader(Sprite::StaticType(), [](const std::string& path) -> std::unique_ptr<Asset> {
        return SpriteLoader::Load(path);
    });
    WorldRenderer::EnsureRegistered();
}

} // namespace engine
