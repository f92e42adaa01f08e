#pragma once
// One group of an AudioMixer: a named bus with its own volume in decibels,
// optionally driven by an exposed parameter, and an optional parent group
// whose gain it shares. In data:
//   {"name": "SFX", "parent": "Master", "volume": 0, "exposedVolume": "SFXControllerVolume"}

#include <string>

namespace engine {

class AudioMixer;
template <class T> class FieldListBuilder;

class AudioMixerGroup {
public:
    static void Describe(FieldListBuilder<AudioMixerGroup>& fields);

    const std::string& Name() const { return _name; }
    // The parent group, null for a top group.
    const AudioMixerGroup* Parent() const { return _parentGroup; }
    const AudioMixer* Mixer() const { return _mixer; }
    // The group's own volume in decibels when no exposed parameter overrides it.
    float VolumeDecibels() const { return _volume; }
    // Name of the exposed parameter that sets this group's volume, or empty.
    const std::string& ExposedVolume() const { return _exposedVolume; }

private:
    friend class AudioMixer;

    std::string _name;
    std::string _parent;
    float _volume = 0.0f;
    std::string _exposedVolume;
    const AudioMixerGroup* _parentGroup = nullptr;
    const AudioMixer* _mixer = nullptr;
};

} // namespace engine
