/*
 * Plays clips through voices borrowed from the AudioBackend. A source has at most one main voice,
 * which Play starts and which loop, time and clip changes act on, plus one-shots that share its
 * volume, pitch and pause. StartVoice prepares a voice and its caller sets it going. The first
 * voice puts the source on the backend's list of playing sources; UpdateVoices then returns ended
 * voices and reapplies gains when the settings version has moved.
 */
#include "AudioSource.h"

#include "engine/audio/internal/AudioBackend.h"
#include "AudioListener.h"
#include "AudioMixer.h"

#include "engine/Log.h"
#include "engine/Reflect.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// OpenAL clamps gains to AL_MAX_GAIN, which is 1 unless raised; mixer
// parameters above 0 dB need head room.
constexpr float kMaxGain = 16.0f;

// Replaces NaN and both infinities, which would otherwise slip through or distort the clamps that
// follow.
float Sanitised(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

// OpenAL refuses an offset at or past the end of the buffer; the last frame is as far as it goes.
float ClampedOffset(float seconds, const AudioClip& clip) {
    // A clip of 100 frames at 1000 Hz ends at 0.1 s, so the limit is 99 / 1000 = 0.099 s. The
    // inner max keeps an empty clip at 0.
    const float last =
        static_cast<float>(std::max(0, clip.Frames() - 1)) / static_cast<float>(clip.Frequency());
    return std::clamp(seconds, 0.0f, last);
}
} // namespace

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
    type.Field("clip", &AudioSource::_clip)
        .Field("volume", &AudioSource::_volume)
        .Field("pitch", &AudioSource::_pitch)
        .Field("loop", &AudioSource::_loop)
        .Field("playOnAwake", &AudioSource::_playOnAwake)
        .Field("ignoreListenerVolume", &AudioSource::_ignoreListenerVolume)
        .Field("outputAudioMixerGroup", &AudioSource::_outputAudioMixerGroup)
        .Field("ringOut", &AudioSource::_ringOut)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop)
        .Operation("Pause", &AudioSource::Pause)
        .Operation("UnPause", &AudioSource::UnPause);
}
ENGINE_DEFINE_TYPE(AudioSource)

AudioSource::~AudioSource() {
    LetGoOfVoices(0.0f);
    // The registration outlasts the voices until the next UpdateVoices, so the backend may still
    // hold a pointer to this source.
    if (_registered) {
        AudioBackend::Get().RemovePlaying(*this);
    }
}

void AudioSource::OnEnabled() {
    if (_playOnAwake && _clip) {
        Play();
    }
}

void AudioSource::OnDisabled() {
    // Must run before _paused is cleared, since it reads the flag to decide whether voices may
    // ring. Unlike Stop, disabling allows the ring-out time.
    LetGoOfVoices(_ringOut);
    _paused = false;
    _startTime = 0.0f;
}

void AudioSource::SetRingOut(float seconds) {
    // An infinite time becomes 0, not 10, because it is replaced before the clamp.
    _ringOut = std::clamp(Sanitised(seconds, 0.0f), 0.0f, 10.0f);
}

// Hands the voices to the backend to end them and forgets them here. With mainOnly set the
// one-shots stay. The gain passed along is the voice's share as HeadroomGain counts it, not the
// gain now heard.
void AudioSource::LetGoOfVoices(float ringSeconds, bool mainOnly) {
    if (_voices.empty()) {
        return;
    }
    AudioBackend& backend = AudioBackend::Get();
    const float headroomGain = HeadroomGain();
    std::erase_if(_voices, [&](const Voice& voice) {
        if (mainOnly && voice.oneShot) {
            return false;
        }
        // A paused voice is silent already; ringing would start it again.
        backend.ReleaseVoiceGently(voice.source, voice.clip, headroomGain * voice.volumeScale * voice.fit,
                                   _paused ? 0.0f : ringSeconds);
        return true;
    });
}

void AudioSource::SetClip(AudioClip* clip) {
    // Setting the same clip again must not cut off the sound that is playing.
    if (clip == _clip.Get()) {
        return;
    }
    // Only the main voice depends on _clip; each one-shot carries its own clip and plays on.
    StopMainVoice();
    _clip = AssetRef<AudioClip>(clip);
    _startTime = 0.0f;
}

void AudioSource::StopMainVoice() {
    LetGoOfVoices(0.0f, true);
}

void AudioSource::SetVolume(float volume) {
    // There is no upper limit here; the product of all gains is capped when it reaches a voice.
    _volume = std::max(0.0f, Sanitised(volume, 0.0f));
    ApplyGains();
}

void AudioSource::SetPitch(float pitch) {
    _pitch = std::max(0.0f, Sanitised(pitch, 1.0f));
    AudioBackend& backend = AudioBackend::Get();
    // One-shots follow the pitch too, also those already sounding.
    for (const Voice& voice : _voices) {
        backend.SetVoicePitch(voice.source, _pitch);
    }
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    // One-shots are left alone: they are started without looping and must end by themselves.
    if (Voice* main = MainVoice()) {
        AudioBackend::Get().SetVoiceLooping(main->source, loop);
    }
}

void AudioSource::SetIgnoreListenerVolume(bool ignore) {
    _ignoreListenerVolume = ignore;
    ApplyGains();
}

// Finds the group for the stored name and keeps the answer until the registry version changes. A
// failed lookup is kept as well, so a missing group costs one search per change of the registry,
// not one per call.
const AudioMixerGroup* AudioSource::OutputAudioMixerGroup() const {
    if (_outputAudioMixerGroup.empty()) {
        return nullptr;
    }
    if (_groupLookup != AudioMixer::RegistryVersion()) {
        // A group handed over in code stays chosen while its mixer is loaded,
        // even when another mixer has a group of the same name.
        if (!_explicitGroup || _group == nullptr || !AudioMixer::IsLoaded(_group->Mixer())) {
            _group = AudioMixer::FindLoadedGroup(_outputAudioMixerGroup);
            _explicitGroup = false;
        }
        _groupLookup = AudioMixer::RegistryVersion();
    }
    return _group;
}

void AudioSource::SetOutputAudioMixerGroup(const AudioMixerGroup* group) {
    _outputAudioMixerGroup = group != nullptr ? group->Name() : std::string();
    _group = group;
    _explicitGroup = group != nullptr;
    // Marks the given group as current, so it is not searched by name until a mixer is loaded or
    // forgotten.
    _groupLookup = AudioMixer::RegistryVersion();
    _warnedGroup = false;
    ApplyGains();
}

void AudioSource::SetOutputAudioMixerGroupName(std::string_view groupName) {
    // A pooled player is given the same group for every sound: the group it
    // found stays valid, and the name's room is reused.
    if (groupName != _outputAudioMixerGroup || _explicitGroup) {
        _outputAudioMixerGroup.assign(groupName);
        _explicitGroup = false;
        _groupLookup = 0;
    }
    // A name that is still missing is warned about again after each assignment.
    _warnedGroup = false;
    ApplyGains();
}

bool AudioSource::CanPlay(const char* operation) const {
    // Checked before the device, so a disabled source does not open an output just to stay quiet.
    if (!IsActiveAndEnabled()) {
        Log::Warning(std::string("AudioSource.") + operation + ": the audio source on '" + Object().Path() +
                         "' is disabled or inactive and cannot play",
                     &Object());
        return false;
    }
    return AudioBackend::Get().EnsureDevice();
}

AudioSource::Voice* AudioSource::MainVoice() {
    for (Voice& voice : _voices) {
        if (!voice.oneShot) {
            return &voice;
        }
    }
    return nullptr;
}

const AudioSource::Voice* AudioSource::MainVoice() const {
    return const_cast<AudioSource*>(this)->MainVoice();
}

// Prepares a voice with its clip, loop, pitch and gain but does not play it, so the caller can
// still set an offset. Returns null for an empty clip, when no voice is to be had or when the clip
// cannot be attached. The pointer leads into _voices and holds only until that list changes.
AudioSource::Voice* AudioSource::StartVoice(const AudioClip& clip, float volumeScale, bool oneShot) {
    AudioBackend& backend = AudioBackend::Get();
    if (clip.Frames() == 0) {
        return nullptr;
    }
    const bool looping = !oneShot && _loop;
    // Measured before this voice joins the ones that sound.
    const float fit = backend.FitToHeadroom(clip, HeadroomGain() * volumeScale, _pitch, looping);
    const ALuint source = backend.AcquireVoice();
    if (source == 0) {
        return nullptr;
    }
    if (!backend.Attach(source, clip)) {
        // The voice is not in _voices yet, so nothing else would give it back.
        backend.ReleaseVoice(source);
        return nullptr;
    }
    backend.SetVoiceLooping(source, looping);
    backend.SetVoicePitch(source, _pitch);
    _voices.push_back({source, &clip, volumeScale, fit, oneShot});
    Voice& voice = _voices.back();
    ApplyGain(voice);
    // Several voices need just one entry in the backend's list.
    if (!_registered) {
        backend.AddPlaying(*this);
        _registered = true;
    }
    return &voice;
}

// Starts the clip, or restarts it on the main voice it already has, and leaves sounding one-shots
// alone. A reused voice keeps the fit measured when it was first started.
void AudioSource::Play() {
    if (!_clip || !CanPlay("Play")) {
        return;
    }
    // Paused one-shots carry on with the restarted clip.
    UnPause();
    Voice* main = MainVoice();
    // A voice attached to another clip cannot be rewound into this one, so a new voice takes its
    // place.
    if (main != nullptr && main->clip != _clip.Get()) {
        StopMainVoice();
        main = nullptr;
    }
    AudioBackend& backend = AudioBackend::Get();
    if (main == nullptr) {
        main = StartVoice(*_clip, 1.0f, false);
        if (main == nullptr) {
            return;
        }
    } else {
        // Stopping first makes PlayVoice begin from the start. The loop flag is set again in case
        // the field has changed since.
        backend.StopVoice(main->source);
        backend.SetVoiceLooping(main->source, _loop);
    }
    // A time chosen while there was no main voice applies to this start only. It is set before
    // playing, so the beginning of the clip is not heard first.
    if (_startTime > 0.0f) {
        backend.SetVoiceOffset(main->source, ClampedOffset(_startTime, *_clip));
    }
    _startTime = 0.0f;
    backend.PlayVoice(main->source);
}

void AudioSource::Stop() {
    LetGoOfVoices(0.0f);
    _paused = false;
    _startTime = 0.0f;
}

void AudioSource::Pause() {
    // With no voices there is nothing to pause, and the flag must not stay behind for sounds
    // started later.
    if (_voices.empty()) {
        return;
    }
    AudioBackend& backend = AudioBackend::Get();
    for (const Voice& voice : _voices) {
        backend.PauseVoice(voice.source);
    }
    _paused = true;
}

void AudioSource::UnPause() {
    if (!_paused) {
        return;
    }
    AudioBackend& backend = AudioBackend::Get();
    for (const Voice& voice : _voices) {
        // Only voices that are really paused go on: playing an OpenAL source that already plays or
        // has ended would start it from the beginning. A one-shot begun during the pause is such a
        // case.
        if (backend.StateOf(voice.source) == AudioBackend::VoiceState::Paused) {
            backend.PlayVoice(voice.source);
        }
    }
    _paused = false;
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (clip == nullptr || !CanPlay("PlayOneShot")) {
        return;
    }
    // The scale stays with the voice, so later volume changes still multiply by it.
    if (Voice* voice = StartVoice(*clip, std::max(0.0f, Sanitised(volumeScale, 0.0f)), true)) {
        AudioBackend::Get().PlayVoice(voice->source);
    }
}

bool AudioSource::IsPlaying() const {
    const AudioBackend& backend = AudioBackend::Get();
    // One-shots count as playing; paused voices do not.
    return std::any_of(_voices.begin(), _voices.end(), [&backend](const Voice& voice) {
        return backend.StateOf(voice.source) == AudioBackend::VoiceState::Playing;
    });
}

float AudioSource::Time() const {
    // Without a main voice this is the time at which the next Play will start.
    if (const Voice* main = MainVoice()) {
        return AudioBackend::Get().VoiceOffset(main->source);
    }
    return _startTime;
}

void AudioSource::SetTime(float seconds) {
    seconds = std::max(0.0f, Sanitised(seconds, 0.0f));
    if (Voice* main = MainVoice()) {
        AudioBackend::Get().SetVoiceOffset(main->source, ClampedOffset(seconds, *main->clip));
    } else {
        // Kept without an upper limit; Play fits it to the clip when it starts.
        _startTime = seconds;
    }
}

// The gain a voice may come to have, used to measure its room in the mix. Listener and group gains
// below 1 are left out because the fit is fixed at the start: measured at a low volume, it would
// be too loud once the volume rose. With volume 0.5, listener 0.2 and group 2 the result is 0.5 *
// 1 * 2 = 1.
float AudioSource::HeadroomGain() const {
    float gain = _volume;
    if (!_ignoreListenerVolume) {
        gain *= std::max(1.0f, AudioListener::Volume());
    }
    if (const AudioMixerGroup* group = OutputAudioMixerGroup()) {
        gain *= std::max(1.0f, group->Mixer()->GroupGain(*group));
    }
    return std::min(gain, kMaxGain);
}

// The gain in force now, before a voice's own scale and fit. With volume 0.5, listener 0.8 and
// group 0.5 it is 0.2.
float AudioSource::BaseGain() {
    float gain = _volume;
    if (!_ignoreListenerVolume) {
        gain *= AudioListener::Volume();
    }
    if (const AudioMixerGroup* group = OutputAudioMixerGroup()) {
        gain *= group->Mixer()->GroupGain(*group);
    } else if (!_outputAudioMixerGroup.empty() && !_warnedGroup) {
        // Gains are worked out again and again, so the flag holds this to one warning until the
        // group is set anew.
        _warnedGroup = true;
        Log::Warning("AudioSource: no loaded mixer has a group named '" + _outputAudioMixerGroup +
                         "'; the source plays unrouted",
                     &Object());
    }
    return gain;
}

// Sets one voice and leaves _appliedSettings as it is, since the other voices may still have older
// gains.
void AudioSource::ApplyGain(const Voice& voice) {
    AudioBackend::Get().SetVoiceGain(voice.source,
                                     std::clamp(BaseGain() * voice.volumeScale * voice.fit, 0.0f, kMaxGain));
}

void AudioSource::ApplyGains() {
    if (_voices.empty()) {
        return;
    }
    // Worked out once, because listener, group and source volume are the same for all voices here.
    // A base of 0.2 gives a one-shot with scale 0.5 and fit 1 a gain of 0.1.
    const float base = BaseGain();
    AudioBackend& backend = AudioBackend::Get();
    for (const Voice& voice : _voices) {
        backend.SetVoiceGain(voice.source, std::clamp(base * voice.volumeScale * voice.fit, 0.0f, kMaxGain));
    }
    // Recorded so that UpdateVoices does not apply the same settings twice.
    _appliedSettings = AudioBackend::Get().SettingsVersion();
}

// Returns ended voices to the backend and brings the gains of the rest up to date. Paused voices
// are not stopped and stay.
bool AudioSource::UpdateVoices(std::uint64_t settingsVersion) {
    AudioBackend& backend = AudioBackend::Get();
    std::erase_if(_voices, [&backend](const Voice& voice) {
        if (backend.StateOf(voice.source) != AudioBackend::VoiceState::Stopped) {
            return false;
        }
        backend.Recycle(voice.source);
        return true;
    });
    // The false result and the cleared _registered belong together: the caller must take the
    // source off its list, and the next StartVoice adds it again.
    if (_voices.empty()) {
        _paused = false;
        _registered = false;
        return false;
    }
    if (_appliedSettings != settingsVersion) {
        ApplyGains();
    }
    return true;
}

// Gives back the voices of one clip, or all of them when clip is null, without ringing out.
// _registered and _paused keep their values; if no voice is left, the next UpdateVoices resets
// them.
void AudioSource::DropVoices(const AudioClip* clip) {
    AudioBackend& backend = AudioBackend::Get();
    std::erase_if(_voices, [&backend, clip](const Voice& voice) {
        if (clip != nullptr && voice.clip != clip) {
            return false;
        }
        backend.Recycle(voice.source);
        return true;
    });
}

} // namespace engine
