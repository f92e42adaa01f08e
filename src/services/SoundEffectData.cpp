/*
 * Ties the fields of a sound record to the keys that data files use, so renaming a key here means
 * changing those files too.
 */
#include "SoundEffectData.h"

#include "engine/Reflect.h"

namespace game {

void SoundEffectData::Describe(engine::FieldListBuilder<SoundEffectData>& fields) {
    fields.Field("AudioClip", &SoundEffectData::AudioClip)
        .Field("SoundEffectFlags", &SoundEffectData::SoundEffectFlags)
        .Field("Volume", &SoundEffectData::Volume)
        .Field("PitchRange", &SoundEffectData::PitchRange)
        .Field("AudioMixerGroup", &SoundEffectData::AudioMixerGroup);
}

} // namespace game
