/*
 * Ties the fields of a text effect record to their data keys; TextEffect::Setup() later reads the
 * loaded values.
 */
#include "TextEffectData.h"

#include "engine/Reflect.h"

namespace game {

void TextEffectData::Describe(engine::FieldListBuilder<TextEffectData>& fields) {
    fields.Field("DisplayTypes", &TextEffectData::DisplayTypes)
        .Field("TextEffectSprite", &TextEffectData::TextEffectSprite)
        .Field("AnimatorController", &TextEffectData::AnimatorController);
}

} // namespace game
