#pragma once
// What one floating text effect shows: its image, its text or both, the
// sprite of the image and the animation controller that plays the effect.

#include "engine/Assets.h"
#include "engine/animation/Animation.h"
#include "engine/render/Render.h"

#include <cstdint>

namespace engine {
template <class T> class FieldListBuilder;
}

namespace game {

struct TextEffectData {
    enum class DisplayFlags : std::uint32_t {
        Image = 1,
        Text = 2,
    };

    DisplayFlags DisplayTypes{};
    engine::AssetRef<engine::Sprite> TextEffectSprite;
    engine::AssetRef<engine::AnimatorController> AnimatorController;

    bool Displays(DisplayFlags flag) const {
        return (static_cast<std::uint32_t>(DisplayTypes) & static_cast<std::uint32_t>(flag)) != 0;
    }

    static void Describe(engine::FieldListBuilder<TextEffectData>& fields);
};

} // namespace game
