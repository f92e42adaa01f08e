/*
 * Swaps an image's sprite halfway through each pulse and puts the original back at the end. Sprite
 * and colour are remembered at creation, and the base class's routine asks for the pulse and
 * restore steps. The swaps are callbacks queued behind tints, so the tints set their timing.
 */
#include "UIImageSpriteAnimator.h"

#include "engine/Reflect.h"
#include "engine/tween/Tween.h"

namespace game {

void UIImageSpriteAnimator::Describe(engine::TypeBuilder<UIImageSpriteAnimator>& type) {
    type.Field("_animationSprite", &UIImageSpriteAnimator::_animationSprite)
        .Operation("AnimationSprite", &UIImageSpriteAnimator::AnimationSprite)
        .Operation("SourceSprite", &UIImageSpriteAnimator::SourceSprite);
}
ENGINE_DEFINE_TYPE(UIImageSpriteAnimator)

void UIImageSpriteAnimator::OnCreated() {
    _image = GetComponent<engine::ui::Image>();
    if (const engine::ui::Image* image = _image.Get()) {
        _sourceColor = image->GetColor();
        _sourceSprite = engine::AssetRef<engine::Sprite>(image->GetSprite());
    }
}

void UIImageSpriteAnimator::AnimationSprite() {
    if (engine::ui::Image* image = _image.Get()) {
        image->SetSprite(_animationSprite.Get());
    }
}

void UIImageSpriteAnimator::SourceSprite() {
    if (engine::ui::Image* image = _image.Get()) {
        image->SetSprite(_sourceSprite.Get());
    }
}

void UIImageSpriteAnimator::AppendPulse(engine::Sequence& sequence) {
    engine::ui::Image* image = _image.Get();
    if (image == nullptr) {
        return;
    }
    // The callbacks hold a handle and test it, since they run later, when the component may be
    // gone.
    const engine::Ref<UIImageSpriteAnimator> self(this);
    // Both tints aim at the source colour, so on an image still in that colour they act as plain
    // waits. With a duration of 0.4 the other sprite appears at 0.4 seconds and the source sprite
    // returns at 0.8.
    sequence.Append(engine::Tween::Tint(*image, _sourceColor, _duration).SetEase(_ease))
        .AppendCallback([self] {
            if (UIImageSpriteAnimator* animator = self.Get()) {
                animator->AnimationSprite();
            }
        })
        .Append(engine::Tween::Tint(*image, _sourceColor, _duration).SetEase(_ease))
        .AppendCallback([self] {
            if (UIImageSpriteAnimator* animator = self.Get()) {
                animator->SourceSprite();
            }
        });
}

void UIImageSpriteAnimator::AppendRestore(engine::Sequence& sequence) {
    engine::ui::Image* image = _image.Get();
    if (image == nullptr) {
        return;
    }
    const engine::Ref<UIImageSpriteAnimator> self(this);
    // The source sprite comes back only once this tint has run its kRestoreSeconds.
    sequence.Append(engine::Tween::Tint(*image, _sourceColor, kRestoreSeconds).SetEase(_ease))
        .AppendCallback([self] {
            if (UIImageSpriteAnimator* animator = self.Get()) {
                animator->SourceSprite();
            }
        });
}

} // namespace game
