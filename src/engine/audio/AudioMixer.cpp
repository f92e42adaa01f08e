/*
 * Resolves the groups of a mixer asset after loading, keeps the values of their exposed parameters
 * and works out group gains from them. Loaded mixers stand in a process-wide registry, through
 * which sources find a group by name. Each change of the registry raises its version, and each
 * change that can alter a gain is reported to the AudioBackend, so voices pick it up without
 * asking the mixer all the time.
 */
#include "AudioMixer.h"

#include "engine/audio/internal/AudioBackend.h"

#include "engine/Reflect.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
struct Registry {
    std::vector<const AudioMixer*> mixers;
    // Starts at 1 because AudioSource stores 0 to mean that its group must be looked up again.
    std::uint64_t version = 1;
};

Registry& GetRegistry() {
    // Never destroyed, like the backend: a mixer asset still loaded at exit is
    // freed by another static destructor and unregisters itself then.
    static Registry* registry = new Registry();
    return *registry;
}
} // namespace

void AudioMixer::Describe(TypeBuilder<AudioMixer>& type) {
    type.Field("groups", &AudioMixer::_groups);
}
ENGINE_DEFINE_TYPE(AudioMixer)

float AudioMixer::DecibelsToGain(float decibels) {
    // Written as a negated comparison so that NaN, which fails every comparison, also ends as
    // silence.
    if (!(decibels > kSilenceDecibels)) {
        return 0.0f;
    }
    // 20 dB gives 10, and -6 dB about 0.5.
    return static_cast<float>(std::pow(10.0, static_cast<double>(decibels) / 20.0));
}

AudioMixer::~AudioMixer() {
    // A mixer whose loading threw before it registered has nothing to take back.
    if (_registered) {
        Registry& registry = GetRegistry();
        std::erase(registry.mixers, this);
        registry.version++;
        AudioBackend::Get().SettingsChanged();
    }
}

// Links the groups to this mixer and to their parents, collects the exposed parameters and
// registers the mixer. The links are pointers into _groups, so that vector must not grow or be
// reordered afterwards. Registration comes last: on a first load, a group that fails its checks
// throws before other code can find the mixer.
void AudioMixer::OnLoaded() {
    // A repeated call starts from an empty list, which also drops the values set before.
    _parameters.clear();
    for (std::size_t i = 0; i < _groups.size(); ++i) {
        AudioMixerGroup& group = _groups[i];
        const std::string field = "groups[" + std::to_string(i) + "]";
        if (group._name.empty()) {
            throw DataError(Path(), "", field + ".name", "a mixer group needs a name");
        }
        group._mixer = this;
        group._parentGroup = nullptr;
        // Only the groups before this one are searched, so one loop finds both a duplicate name
        // and the parent.
        for (std::size_t k = 0; k < i; ++k) {
            if (_groups[k]._name == group._name) {
                throw DataError(Path(), "", field + ".name", "a second group named '" + group._name + "'");
            }
            if (_groups[k]._name == group._parent) {
                group._parentGroup = &_groups[k];
            }
        }
        // Parents come before their children, which also rules out cycles.
        if (!group._parent.empty() && group._parentGroup == nullptr) {
            throw DataError(Path(), "", field + ".parent",
                            "no group named '" + group._parent + "' is listed before this one");
        }
        if (!group._exposedVolume.empty()) {
            // The list holds just the parameters of earlier groups at this point, so a match means
            // that two groups share the name.
            if (FindParameter(group._exposedVolume) != nullptr) {
                throw DataError(Path(), "", field + ".exposedVolume",
                                "the parameter '" + group._exposedVolume + "' is exposed twice");
            }
            // The empty value leaves the group's own volume in force until SetFloat is called.
            _parameters.push_back({&group, std::nullopt});
        }
    }
    if (!_registered) {
        GetRegistry().mixers.push_back(this);
        _registered = true;
    }
    GetRegistry().version++;
    AudioBackend::Get().SettingsChanged();
}

const AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const AudioMixerGroup& group : _groups) {
        if (group._name == name) {
            return &group;
        }
    }
    return nullptr;
}

const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
    for (const Parameter& parameter : _parameters) {
        if (parameter.group->_exposedVolume == name) {
            return &parameter;
        }
    }
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    // FindParameter is const so that the getters can use it too; the entry itself belongs to this
    // non-const mixer.
    auto* parameter = const_cast<Parameter*>(FindParameter(name));
    if (parameter == nullptr || !std::isfinite(decibels)) {
        return false;
    }
    // Stored without limits: DecibelsToGain handles the low end, and AudioSource caps the final
    // gain of a voice.
    parameter->value = decibels;
    AudioBackend::Get().SettingsChanged();
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view name) const {
    const Parameter* parameter = FindParameter(name);
    if (parameter == nullptr) {
        return std::nullopt;
    }
    return parameter->value.value_or(parameter->group->_volume);
}

bool AudioMixer::ClearFloat(std::string_view name) {
    auto* parameter = const_cast<Parameter*>(FindParameter(name));
    if (parameter == nullptr) {
        return false;
    }
    parameter->value.reset();
    AudioBackend::Get().SettingsChanged();
    return true;
}

std::vector<std::string> AudioMixer::ExposedParameters() const {
    std::vector<std::string> names;
    for (const Parameter& parameter : _parameters) {
        names.push_back(parameter.group->_exposedVolume);
    }
    return names;
}

// A value that was set replaces the group's volume and is not added to it: with a volume of -10
// and a value of -3 the result is -3.
float AudioMixer::GroupDecibels(const AudioMixerGroup& group) const {
    if (!group._exposedVolume.empty()) {
        if (const Parameter* parameter = FindParameter(group._exposedVolume); parameter && parameter->value) {
            return *parameter->value;
        }
    }
    return group._volume;
}

float AudioMixer::GroupGain(const AudioMixerGroup& group) const {
    float gain = 1.0f;
    // Multiplying gains equals adding decibels: a group at -6 dB under a parent at -6 dB gets
    // about 0.5 * 0.5 = 0.25. One silent ancestor silences the whole branch. The walk ends because
    // OnLoaded accepts only parents listed earlier.
    for (const AudioMixerGroup* g = &group; g != nullptr; g = g->_parentGroup) {
        gain *= DecibelsToGain(GroupDecibels(*g));
    }
    return gain;
}

const AudioMixerGroup* AudioMixer::FindLoadedGroup(std::string_view name) {
    for (const AudioMixer* mixer : GetRegistry().mixers) {
        if (const AudioMixerGroup* group = mixer->FindGroup(name)) {
            return group;
        }
    }
    return nullptr;
}

bool AudioMixer::IsLoaded(const AudioMixer* mixer) {
    const auto& mixers = GetRegistry().mixers;
    // Compares addresses only and does not look inside the mixer.
    return std::find(mixers.begin(), mixers.end(), mixer) != mixers.end();
}

std::uint64_t AudioMixer::RegistryVersion() {
    return GetRegistry().version;
}

} // namespace engine
