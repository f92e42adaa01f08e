/*
 * Names the data fields of a group; the parent is read as a name, which AudioMixer::OnLoaded turns
 * into a pointer.
 */
#include "AudioMixerGroup.h"

#include "engine/Reflect.h"

namespace engine {

void AudioMixerGroup::Describe(FieldListBuilder<AudioMixerGroup>& fields) {
    fields.Field("name", &AudioMixerGroup::_name)
        .Field("parent", &AudioMixerGroup::_parent)
        .Field("volume", &AudioMixerGroup::_volume)
        .Field("exposedVolume", &AudioMixerGroup::_exposedVolume);
}

} // namespace engine
