#pragma once
// Plays clips on its object. Play() starts the source's own clip (looping when
// `loop` is set); PlayOneShot() starts a further voice that overlaps whatever
// the source already plays, so one source can sound several clips at once.
// Every voice is heard at
//   gain of the output mixer group × source volume × one-shot volume scale
//   × the listener's volume (unless the source ignores it)
// Sounds are not positional: the game is 2D and hears everything alike.
// Playback follows real time, never the game's time scale.
//
// A sound that starts while others play is turned down just enough that the
// stack stays under full scale (see AudioHeadroom.h).
//
// Fields in data: "clip", "volume", "pitch", "loop", "playOnAwake",
// "ignoreListenerVolume", "outputAudioMixerGroup" (a group name, looked up
// in the loaded mixers) and "ringOut".

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixerGroup;

class AudioSource : public Component {
    ENGINE_TYPE(AudioSource, Component)
public:
    AudioSource() = default;
    ~AudioSource() override;

    AudioClip* Clip() const { return _clip.Get(); }
    // A new clip stops the source's own voice; one-shots play on.
    void SetClip(AudioClip* clip);
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { _playOnAwake = playOnAwake; }
    bool IgnoreListenerVolume() const { return _ignoreListenerVolume; }
    void SetIgnoreListenerVolume(bool ignore);

    // The group name as set; the group itself once a loaded mixer has it.
    const std::string& OutputAudioMixerGroupName() const { return _outputAudioMixerGroup; }
    const AudioMixerGroup* OutputAudioMixerGroup() const;
    void SetOutputAudioMixerGroup(const AudioMixerGroup* group);
    void SetOutputAudioMixerGroupName(std::string_view groupName);

    // How long the one-shots of a source that is disabled (its object
    // deactivated, or put back in a pool) may play on before they fade out;
    // 0, the default, fades them at once. A click that starts in the frame
    // its button switches screens is still heard whole.
    float RingOut() const { return _ringOut; }
    void SetRingOut(float seconds);

    // Starts the clip from the beginning (or from the time set while stopped).
    void Play();
    // Stops every voice, one-shots included. They fade out over one mixing
    // update of the device (a few milliseconds) rather than stop on a sample.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once more on this source, overlapping its other voices.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);

    // Any voice is sounding (paused voices do not count).
    bool IsPlaying() const;
    bool IsPaused() const { return _paused; }
    // Playback position of the source's own clip in seconds.
    float Time() const;
    void SetTime(float seconds);
    // Voices this source holds (its own and one-shots).
    int VoiceCount() const { return static_cast<int>(_voices.size()); }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class AudioBackend;

    struct Voice {
        unsigned source = 0; // the OpenAL source
        const AudioClip* clip = nullptr;
        float volumeScale = 1.0f;
        float fit = 1.0f; // lowered so that stacked sounds stay under full scale
        bool oneShot = false;
    };

    bool CanPlay(const char* operation) const;
    Voice* MainVoice();
    const Voice* MainVoice() const;
    void StopMainVoice();
    Voice* StartVoice(const AudioClip& clip, float volumeScale, bool oneShot);
    void ApplyGain(const Voice& voice);
    void ApplyGains();
    float BaseGain();
    // The gain with every volume control that may be turned up at full.
    float HeadroomGain() const;
    // Hands the voices (all, or only the main one) to the backend, which
    // lets them ring for `ringSeconds` and fades them out.
    void LetGoOfVoices(float ringSeconds, bool mainOnly = false);
    // Backend: drops finished voices and re-applies gains after setting
    // changes; false once the source has no voice left.
    bool UpdateVoices(std::uint64_t settingsVersion);
    // Backend: stops and returns the voices (only those playing `clip` if given).
    void DropVoices(const AudioClip* clip = nullptr);

    AssetRef<AudioClip> _clip;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _playOnAwake = true;
    bool _ignoreListenerVolume = false;
    std::string _outputAudioMixerGroup;
    float _ringOut = 0.0f;

    std::vector<Voice> _voices;
    bool _paused = false;
    bool _registered = false;
    float _startTime = 0.0f;
    mutable const AudioMixerGroup* _group = nullptr;
    mutable std::uint64_t _groupLookup = 0; // mixer registry version of the cached group
    mutable bool _explicitGroup = false;
    std::uint64_t _appliedSettings = 0;
    bool _warnedGroup = false;
};

} // namespace engine
