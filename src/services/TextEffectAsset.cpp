/*
 * Registers the dictionary of text effects under the key used in its asset file.
 */
#include "TextEffectAsset.h"

#include "engine/Reflect.h"

namespace game {

void TextEffectAsset::Describe(engine::TypeBuilder<TextEffectAsset>& type) {
    type.Field("TextEffectDataDictionary", &TextEffectAsset::TextEffectDataDictionary);
}
ENGINE_DEFINE_TYPE(TextEffectAsset)

} // namespace game
