/*
 * Fills a pooled text effect from a record and gives it back when its animation asks for that.
 * OnCreated() looks up the image, label and animator once, and Setup() then works with whichever
 * of them exist, so an effect may lack any of the three.
 */
#include "TextEffect.h"

#include "PoolController.h"

#include "engine/Reflect.h"

namespace game {

void TextEffect::Describe(engine::TypeBuilder<TextEffect>& type) {
    // The animation's closing event calls the method by this name; a changed name would leave
    // finished effects out of the pool.
    type.Operation("ReturnToPool", &TextEffect::ReturnToPool);
}
ENGINE_DEFINE_TYPE(TextEffect)

void TextEffect::OnCreated() {
    _image = Object().GetComponentInChildren<engine::ui::Image>(engine::IncludeInactive::Yes);
    _text = Object().GetComponentInChildren<engine::ui::Text>(engine::IncludeInactive::Yes);
    _animator = GetComponent<engine::Animator>();
}

void TextEffect::Setup(const TextEffectData& textEffectData, std::string text) {
    if (engine::ui::Image* image = Image()) {
        const bool shown = textEffectData.Displays(TextEffectData::DisplayFlags::Image);
        // Set both ways on each use, because a reused object still carries the state of its last
        // effect.
        image->SetEnabled(shown);
        if (shown) {
            image->SetSprite(textEffectData.TextEffectSprite.Get());
        }
    }
    if (engine::ui::Text* label = Text()) {
        const bool shown = textEffectData.Displays(TextEffectData::DisplayFlags::Text);
        label->SetEnabled(shown);
        if (shown) {
            label->SetText(std::move(text));
        }
    }
    if (engine::Animator* animator = Animator()) {
        animator->SetController(textEffectData.AnimatorController.Get());
    }
}

void TextEffect::ReturnToPool() {
    if (PoolController* pools = PoolController::Instance()) {
        pools->ReturnPooledObject(PoolType::DefaultType::TextEffect, &Object());
    }
}

} // namespace game
