/*
 * Ties the sound table's music record and effect map to their names in the asset data.
 */
#include "AudioAsset.h"

#include "engine/Reflect.h"

namespace game {

void AudioAsset::Describe(engine::TypeBuilder<AudioAsset>& type) {
    type.Field("BackgroundMusicData", &AudioAsset::BackgroundMusicData)
        .Field("SoundEffectDictionary", &AudioAsset::SoundEffectDictionary);
}
ENGINE_DEFINE_TYPE(AudioAsset)

} // namespace game
