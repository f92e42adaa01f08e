#pragma once
// A configuration asset that routes sources into groups ("Master", "BGM",
// "SFX", …) and exposes group volumes as named parameters in decibels:
//   {"type": "AudioMixer", "groups": [
//       {"name": "Master"},
//       {"name": "BGM", "parent": "Master", "exposedVolume": "BGMControllerVolume"}]}
// A group's gain is 10^(dB/20) of its volume (the exposed parameter's value
// once set), times its parent's gain; -80 dB and below is silence. OpenAL has
// no buses, so the gain is applied to every voice routed to the group.

#include "engine/Assets.h"
#include "engine/audio/AudioMixerGroup.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer : public Asset {
    ENGINE_TYPE(AudioMixer, Asset)
public:
    static constexpr float kSilenceDecibels = -80.0f;
    // 10^(dB/20); exactly 1 at 0 dB and exactly 0 at -80 dB and below.
    static float DecibelsToGain(float decibels);

    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;
    ~AudioMixer() override;

    const std::vector<AudioMixerGroup>& Groups() const { return _groups; }
    const AudioMixerGroup* FindGroup(std::string_view name) const;

    // Sets an exposed parameter in decibels; false when the mixer exposes no
    // parameter of that name or the value is not a finite number.
    bool SetFloat(std::string_view name, float decibels);
    // The parameter's value (the group's own volume until it is set); empty
    // when the mixer exposes no parameter of that name.
    std::optional<float> GetFloat(std::string_view name) const;
    // Returns the parameter to the group's own volume.
    bool ClearFloat(std::string_view name);
    // Names of the exposed parameters, in group order.
    std::vector<std::string> ExposedParameters() const;

    // Linear gain of the group, its ancestors included.
    float GroupGain(const AudioMixerGroup& group) const;

    // A group of that name in any loaded mixer (in load order), or null.
    static const AudioMixerGroup* FindLoadedGroup(std::string_view name);
    // Whether the mixer is loaded and not yet forgotten.
    static bool IsLoaded(const AudioMixer* mixer);
    // Changes whenever a mixer is loaded or forgotten.
    static std::uint64_t RegistryVersion();

protected:
    void OnLoaded() override;

private:
    struct Parameter {
        const AudioMixerGroup* group = nullptr;
        std::optional<float> value;
    };
    const Parameter* FindParameter(std::string_view name) const;
    float GroupDecibels(const AudioMixerGroup& group) const;

    std::vector<AudioMixerGroup> _groups;
    std::vector<Parameter> _parameters;
    bool _registered = false;
};

} // namespace engine
