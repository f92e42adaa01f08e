#pragma once
// Swaps an image's sprite to `_animationSprite` for the second half of each
// pulse. The colour tweens of the pulse keep the source colour and only time
// the swaps.

#include "UIElementAnimator.h"

#include "engine/Assets.h"
#include "engine/Color.h"
#include "engine/Handle.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"

namespace game {

class UIImageSpriteAnimator : public UIElementAnimator {
    ENGINE_TYPE(UIImageSpriteAnimator, UIElementAnimator)
public:
    // Seconds of the colour tween that times the return to the source sprite.
    static constexpr float kRestoreSeconds = 0.01f;

    void AnimationSprite();
    void SourceSprite();

protected:
    void OnCreated() override;
    void AppendPulse(engine::Sequence& sequence) override;
    void AppendRestore(engine::Sequence& sequence) override;

private:
    engine::Ref<engine::ui::Image> _image;
    engine::Color _sourceColor;
    engine::AssetRef<engine::Sprite> _sourceSprite;
    engine::AssetRef<engine::Sprite> _animationSprite;
};

} // namespace game
