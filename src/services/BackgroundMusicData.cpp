/*
 * Binds the music record's clip, volume, pitch range and mixer group to the field names the data
 * loader reads.
 */
#include "BackgroundMusicData.h"

#include "engine/Reflect.h"

namespace game {

void BackgroundMusicData::Describe(engine::FieldListBuilder<BackgroundMusicData>& fields) {
    fields.Field("AudioClip", &BackgroundMusicData::AudioClip)
        .Field("Volume", &BackgroundMusicData::Volume)
        .Field("PitchRange", &BackgroundMusicData::PitchRange)
        .Field("AudioMixerGroup", &BackgroundMusicData::AudioMixerGroup);
}

} // namespace game
