#pragma once
// Internal to the audio module: the OpenAL device and context, the pool of
// OpenAL sources that voices borrow, the buffers of uploaded clips, and the
// audio sources with voices that the audio system looks after each frame.
// Main thread only.
//
// A voice is an id the backend hands out. On a real device it is an OpenAL
// source; on the silent device it is an entry of our own that only keeps
// time, so sounds start, pause and end when they would have been heard to
// while nothing is mixed.

#include "engine/audio/AudioDevice.h"
#include "engine/audio/internal/AudioHeadroom.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class AudioClip;
class AudioSource;

class AudioBackend {
public:
    static AudioBackend& Get();

    bool OpenOutput(std::string_view deviceName);
    bool OpenLoopback(LoopbackClock clock, int frequency);
    bool OpenSilent();
    void Close();
    // Opens the default device when none was asked for yet (the silent one in
    // headless runs). False when no device could be opened.
    bool EnsureDevice();

    AudioDeviceKind Kind() const { return _kind; }
    // Something is mixed (a sound card or a loopback).
    bool Live() const { return _context != nullptr; }
    // Voices can be had: a mixing device or the silent one.
    bool Open() const { return _state == State::Open; }
    int Frequency() const { return Live() ? _frequency : 0; }
    int UpdateSize() const;
    std::vector<float> Render(int frames);
    bool ResetOutput(int updateFrames);

    // An OpenAL source for one voice, set up for non-positional playback; 0
    // when silent or when every voice is taken.
    ALuint AcquireVoice();
    void ReleaseVoice(ALuint voice);
    // Stops a voice, lets go of its clip and puts it back in the pool.
    void Recycle(ALuint voice);
    // Takes over a voice its source lets go of: it plays on for up to
    // `ringSeconds`, then fades to silence over one mixing update instead of
    // stopping on a sample, and goes back to the pool. One that ends by
    // itself goes back at once.
    void ReleaseVoiceGently(ALuint voice, const AudioClip* clip, float headroomGain, float ringSeconds);
    std::size_t VoicesInUse() const { return _voicesInUse; }
    // The factor (0..1) for a voice about to play `clip` at `headroomGain`
    // (the gain it would have with every volume control at full) that keeps
    // it and everything sounding under full scale.
    float FitToHeadroom(const AudioClip& clip, float headroomGain, float pitch, bool looping);
    // The clip's buffer on the current device, uploaded on first use; 0 when silent.
    ALuint BufferOf(const AudioClip& clip);

    // What a voice does with its clip. Attach gives the voice the clip (its
    // buffer, on a mixing device) and fails when it cannot be played.
    enum class VoiceState { Stopped, Playing, Paused };
    bool Attach(ALuint voice, const AudioClip& clip);
    VoiceState StateOf(ALuint voice) const;
    void PlayVoice(ALuint voice);
    void StopVoice(ALuint voice);
    void PauseVoice(ALuint voice);
    void SetVoicePitch(ALuint voice, float pitch);
    void SetVoiceLooping(ALuint voice, bool looping);
    void SetVoiceGain(ALuint voice, float gain);
    // Playback position in the clip, in seconds.
    float VoiceOffset(ALuint voice) const;
    void SetVoiceOffset(ALuint voice, float seconds);
    // Stops the voices that play the clip and deletes its buffer.
    void ForgetClip(const AudioClip& clip);

    void AddPlaying(AudioSource& source);
    void RemovePlaying(AudioSource& source);

    // Mixer parameters, routing or the listener's volume changed: voices take
    // their new gains in the next update.
    void SettingsChanged() { ++_settingsVersion; }
    std::uint64_t SettingsVersion() const { return _settingsVersion; }

    // One audio frame: finished voices go back to the pool, changed gains are
    // applied, and a frame-driven loopback renders the frame's duration.
    void Update(double unscaledSeconds);
    // Stops every voice of every source.
    void StopAll();

private:
    enum class State { NotOpened, Open, Failed };

    AudioBackend() = default;
    void PrepareLibrary();
    bool CreateContext(const ALCint* attributes);
    void WarnSilent(std::string_view reason);
    void DeleteVoicesAndBuffers();
    // Seconds of sound the device has mixed since it opened: rendered frames
    // on a loopback, the wall clock on a sound card.
    double MixedSeconds() const;
    void UpdateReleasedVoices();
    bool IsSilentKind() const { return _kind == AudioDeviceKind::Silent; }
    void StopReleasedVoices(const AudioClip* clip = nullptr);

    State _state = State::NotOpened;
    AudioDeviceKind _kind = AudioDeviceKind::None;
    LoopbackClock _clock = LoopbackClock::Manual;
    ALCdevice* _device = nullptr;
    ALCcontext* _context = nullptr;
    int _frequency = 0;
    bool _directChannels = false;
    bool _warned = false;
    bool _warnedVoices = false;

    std::vector<ALuint> _freeVoices;
    std::size_t _voicesCreated = 0;
    std::size_t _voicesInUse = 0;
    std::unordered_map<const AudioClip*, ALuint> _buffers;
    std::vector<AudioSource*> _playing;
    std::uint64_t _settingsVersion = 1;

    struct ReleasedVoice {
        ALuint voice = 0;
        const AudioClip* clip = nullptr;
        float headroomGain = 0.0f;
        double fadeAt = 0.0;    // mixed seconds when the fade starts
        double releaseAt = -1.0; // mixed seconds when the faded voice goes back (-1: not fading yet)
    };
    std::vector<ReleasedVoice> _released;
    std::int64_t _renderedFrames = 0;
    double _openedAt = 0.0;

    double _renderCarry = 0.0;
    std::vector<float> _scratch;
    std::vector<SoundingVoice> _sounding;

    // The silent device's voices (id = index + 1) and its clock: the
    // unscaled seconds of the frames since it opened.
    struct TimedVoice {
        const AudioClip* clip = nullptr;
        float pitch = 1.0f;
        bool looping = false;
        VoiceState state = VoiceState::Stopped;
        double offset = 0.0;  // clip seconds played when `since` was the time
        double since = 0.0;
    };
    // The clip seconds the voice has played by now; stops a finished one.
    double Advance(TimedVoice& voice) const;
    TimedVoice* Timed(ALuint voice) const;
    mutable std::vector<TimedVoice> _timed;
    double _silentSeconds = 0.0;
};

} // namespace engine
