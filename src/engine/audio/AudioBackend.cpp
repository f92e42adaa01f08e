#include "engine/audio/internal/AudioBackend.h"

#include "AudioClip.h"
#include "engine/audio/internal/AudioHeadroom.h"
#include "AudioSource.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <AL/alext.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

namespace engine {

namespace {
// OpenAL Soft allows 256 sources per context by default; leave some for
// whatever else might share the context.
constexpr std::size_t kMaxVoices = 192;
constexpr float kMaxGain = 16.0f;
// The name OpenAL Soft gives its null backend, which plays into nothing.
constexpr std::string_view kNullDeviceName = "No Output";
// The loudest a stack of sounds may reach on an output channel: a little
// under full scale, for the resampler's overshoot at odd pitches.
constexpr float kHeadroom = 0.9f;
// OpenAL Soft spreads a centred mono voice over a stereo pair at about -4.5 dB.
constexpr float kMonoPanGain = 0.6f;
// A sound card's update size when it does not say.
constexpr int kAssumedUpdateFrames = 1024;

LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
} // namespace

AudioBackend& AudioBackend::Get() {
    // Never destroyed: clips may be freed by other static destructors at exit
    // and still call in.
    static AudioBackend* backend = new AudioBackend();
    return *backend;
}

namespace {
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes a line to stderr for every step of a failed probe (eight of
// them on a machine without a sound card) before OpenAL Soft gives up on it.
// The library is shared with the one OpenAL Soft loads, so a handler set here
// holds for its probes too; our own single warning says what it comes to.
void QuietAlsa() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
        using SetHandler = int (*)(AlsaErrorHandler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
            set(&IgnoreAlsaError);
        }
    }
}
} // namespace

void AudioBackend::PrepareLibrary() {
    // Without a sound card OpenAL Soft finds no backend at all; the null
    // backend keeps the game running. A user's own choice stays in force.
    setenv("ALSOFT_DRIVERS", "pulse,alsa,null", 0);
    // OpenAL Soft's own error lines repeat what the warning below says;
    // ALSOFT_LOGLEVEL=1 or more brings them back.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    QuietAlsa();
}

void AudioBackend::WarnSilent(std::string_view reason) {
    if (_warned) {
        return;
    }
    _warned = true;
    Log::Warning("Audio: " + std::string(reason) + "; the game runs silent");
}

bool AudioBackend::CreateContext(const ALCint* attributes) {
    _context = alcCreateContext(_device, attributes);
    if (_context == nullptr || alcMakeContextCurrent(_context) != ALC_TRUE) {
        if (_context != nullptr) {
            alcDestroyContext(_context);
            _context = nullptr;
        }
        return false;
    }
    ALCint frequency = 0;
    alcGetIntegerv(_device, ALC_FREQUENCY, 1, &frequency);
    _frequency = frequency;
    _directChannels = alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE;
    // Nothing is positional; distance must never soften a sound.
    alDistanceModel(AL_NONE);
    return true;
}

bool AudioBackend::OpenOutput(std::string_view deviceName) {
    Close();
    PrepareLibrary();
    const std::string name(deviceName);
    _device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    if (_device == nullptr || !CreateContext(nullptr)) {
        if (_device != nullptr) {
            alcCloseDevice(_device);
            _device = nullptr;
        }
        _state = State::Failed;
        WarnSilent(name.empty() ? "no sound output could be opened"
                                : "the sound output '" + name + "' could not be opened");
        // Nothing reads the samples until some device opens.
        AudioClip::LetAllSamplesGo();
        return false;
    }
    _state = State::Open;
    _kind = AudioDeviceKind::Output;
    _warned = false;
    _openedAt = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    const ALCchar* opened = alcGetString(_device, ALC_DEVICE_SPECIFIER);
    if (opened != nullptr && kNullDeviceName == opened) {
        // OpenAL's null output would still mix every voice on a thread of
        // its own; ours keeps the same time for nothing.
        OpenSilent();
        WarnSilent("no sound output was found");
    }
    return true;
}

bool AudioBackend::OpenSilent() {
    Close();
    _state = State::Open;
    _kind = AudioDeviceKind::Silent;
    _silentSeconds = 0.0;
    _warned = false;
    return true;
}

bool AudioBackend::OpenLoopback(LoopbackClock clock, int frequency) {
    Close();
    PrepareLibrary();
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_TRUE && open != nullptr) {
        _device = open(nullptr);
    }
    auto supported = _device != nullptr ? reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
                                              alcGetProcAddress(_device, "alcIsRenderFormatSupportedSOFT"))
                                        : nullptr;
    renderSamples =
        _device != nullptr
            ? reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(_device, "alcRenderSamplesSOFT"))
            : nullptr;
    // Exact output for tests: no HRTF and no limiter between the voices and the samples.
    const ALCint attributes[] = {ALC_FREQUENCY,
                                 frequency,
                                 ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    const bool usable = _device != nullptr && supported != nullptr && renderSamples != nullptr &&
                        supported(_device, frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) == ALC_TRUE &&
                        CreateContext(attributes);
    if (!usable) {
        if (_device != nullptr) {
            alcCloseDevice(_device);
            _device = nullptr;
        }
        _state = State::Failed;
        WarnSilent("no loopback sound device could be opened");
        return false;
    }
    _state = State::Open;
    _kind = AudioDeviceKind::Loopback;
    _clock = clock;
    _renderCarry = 0.0;
    _renderedFrames = 0;
    _warned = false;
    return true;
}

void AudioBackend::Close() {
    if (_device != nullptr || IsSilentKind()) {
        StopAll();
        DeleteVoicesAndBuffers();
    }
    if (_device != nullptr) {
        alcMakeContextCurrent(nullptr);
        if (_context != nullptr) {
            alcDestroyContext(_context);
        }
        alcCloseDevice(_device);
    }
    _device = nullptr;
    _context = nullptr;
    _frequency = 0;
    _kind = AudioDeviceKind::None;
    _state = State::NotOpened;
    _renderCarry = 0.0;
    _warnedVoices = false;
}

bool AudioBackend::EnsureDevice() {
    switch (_state) {
    case State::Open:
        return true;
    case State::Failed:
        return false;
    case State::NotOpened:
        break;
    }
    if (Engine::Headless()) {
        return OpenSilent();
    }
    return OpenOutput({});
}

int AudioBackend::UpdateSize() const {
    if (!Live()) {
        return 0;
    }
    ALCint refresh = 0;
    alcGetIntegerv(_device, ALC_REFRESH, 1, &refresh);
    return refresh > 0 ? _frequency / refresh : 0;
}

std::vector<float> AudioBackend::Render(int frames) {
    if (_kind != AudioDeviceKind::Loopback || frames <= 0 || renderSamples == nullptr) {
        return {};
    }
    std::vector<float> samples(static_cast<std::size_t>(frames) * 2);
    renderSamples(_device, samples.data(), frames);
    _renderedFrames += frames;
    return samples;
}

bool AudioBackend::ResetOutput(int updateFrames) {
    if (!EnsureDevice()) {
        return false;
    }
    if (_kind == AudioDeviceKind::Loopback || IsSilentKind()) {
        // A loopback mixes exactly what it is asked for; there is no buffer to shrink.
        return true;
    }
    auto reset =
        alcIsExtensionPresent(_device, "ALC_SOFT_HRTF") == ALC_TRUE
            ? reinterpret_cast<LPALCRESETDEVICESOFT>(alcGetProcAddress(_device, "alcResetDeviceSOFT"))
            : nullptr;
    if (reset == nullptr) {
        Log::Info("Audio: this OpenAL cannot reconfigure its output; keeping the current buffer");
        return false;
    }
    // The refresh rate is the update size the device aims for, in updates per second.
    const ALCint refresh = std::max(1, _frequency / std::max(1, updateFrames));
    const ALCint attributes[] = {ALC_FREQUENCY, _frequency, ALC_REFRESH, refresh, 0};
    if (reset(_device, attributes) != ALC_TRUE) {
        Log::Warning("Audio: the output could not be reconfigured for low latency");
        return false;
    }
    ALCint frequency = 0;
    alcGetIntegerv(_device, ALC_FREQUENCY, 1, &frequency);
    _frequency = frequency;
    return true;
}

ALuint AudioBackend::AcquireVoice() {
    if (!Open()) {
        return 0;
    }
    ALuint voice = 0;
    if (!_freeVoices.empty()) {
        voice = _freeVoices.back();
        _freeVoices.pop_back();
    } else if (_voicesCreated < kMaxVoices && IsSilentKind()) {
        _timed.emplace_back();
        voice = static_cast<ALuint>(_timed.size());
        _voicesCreated++;
    } else if (_voicesCreated < kMaxVoices) {
        alGetError();
        alGenSources(1, &voice);
        if (alGetError() != AL_NO_ERROR) {
            voice = 0;
        } else {
            _voicesCreated++;
            alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(voice, AL_POSITION, 0.0f, 0.0f, 0.0f);
            alSourcef(voice, AL_ROLLOFF_FACTOR, 0.0f);
            alSourcef(voice, AL_MAX_GAIN, kMaxGain);
            if (_directChannels) {
                // Stereo clips play as recorded instead of as two virtual speakers.
                alSourcei(voice, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
            }
        }
    }
    if (voice == 0) {
        if (!_warnedVoices) {
            _warnedVoices = true;
            Log::Warning("Audio: every voice is busy; sounds are dropped until some finish");
        }
        return 0;
    }
    SetVoicePitch(voice, 1.0f);
    SetVoiceGain(voice, 1.0f);
    SetVoiceLooping(voice, false);
    _voicesInUse++;
    return voice;
}

void AudioBackend::ReleaseVoice(ALuint voice) {
    if (voice == 0) {
        return;
    }
    _freeVoices.push_back(voice);
    _voicesInUse--;
}

double AudioBackend::MixedSeconds() const {
    if (IsSilentKind()) {
        return _silentSeconds;
    }
    if (_kind == AudioDeviceKind::Loopback) {
        return _frequency > 0 ? static_cast<double>(_renderedFrames) / _frequency : 0.0;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count() -
           _openedAt;
}

void AudioBackend::ReleaseVoiceGently(ALuint voice, const AudioClip* clip, float headroomGain,
                                      float ringSeconds) {
    if (voice == 0) {
        return;
    }
    // Nothing is heard from the silent device, so nothing needs to ring out.
    if (IsSilentKind() || StateOf(voice) != VoiceState::Playing) {
        Recycle(voice);
        return;
    }
    _released.push_back({voice, clip, headroomGain, MixedSeconds() + std::max(0.0f, ringSeconds), -1.0});
    UpdateReleasedVoices();
}

void AudioBackend::UpdateReleasedVoices() {
    const double now = MixedSeconds();
    // OpenAL Soft ramps a gain change over the next mixing update; once that
    // update is mixed the voice is silent. A loopback mixes only when asked,
    // so one more rendered frame is enough; a sound card gets a few updates'
    // worth of time for the one it may be mixing right now.
    const double fadeTime = _kind == AudioDeviceKind::Loopback
                                ? 1.0 / std::max(1, _frequency)
                                : 3.0 * (UpdateSize() > 0 ? UpdateSize() : kAssumedUpdateFrames) /
                                          std::max(1, _frequency);
    std::erase_if(_released, [&](ReleasedVoice& released) {
        ALint state = AL_STOPPED;
        alGetSourcei(released.voice, AL_SOURCE_STATE, &state);
        const bool done = state != AL_PLAYING || (released.releaseAt >= 0.0 && now >= released.releaseAt);
        if (done) {
            Recycle(released.voice);
            return true;
        }
        if (released.releaseAt < 0.0 && now >= released.fadeAt) {
            alSourcef(released.voice, AL_GAIN, 0.0f);
            released.releaseAt = now + fadeTime;
        }
        return false;
    });
}

void AudioBackend::StopReleasedVoices(const AudioClip* clip) {
    std::erase_if(_released, [&](const ReleasedVoice& released) {
        if (clip != nullptr && released.clip != clip) {
            return false;
        }
        Recycle(released.voice);
        return true;
    });
}

float AudioBackend::FitToHeadroom(const AudioClip& clip, float headroomGain, float pitch, bool looping) {
    if (!Live()) {
        return 1.0f; // nothing is mixed, so nothing can clip
    }
    const auto pan = [](const AudioClip* c) { return c->Channels() == 1 ? kMonoPanGain : 1.0f; };
    // Kept between sounds: it grows to the most voices that ever sounded at once.
    std::vector<SoundingVoice>& sounding = _sounding;
    sounding.clear();
    for (const AudioSource* source : _playing) {
        const float sourceGain = source->HeadroomGain();
        for (const AudioSource::Voice& voice : source->_voices) {
            ALint state = AL_STOPPED;
            alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED) {
                continue;
            }
            ALfloat position = 0.0f;
            alGetSourcef(voice.source, AL_SEC_OFFSET, &position);
            sounding.push_back({voice.clip, position, source->_pitch,
                                sourceGain * voice.volumeScale * voice.fit * pan(voice.clip),
                                !voice.oneShot && source->_loop});
        }
    }
    const double now = MixedSeconds();
    for (const ReleasedVoice& released : _released) {
        ALfloat position = 0.0f, rate = 1.0f;
        ALint loop = AL_FALSE;
        alGetSourcef(released.voice, AL_SEC_OFFSET, &position);
        alGetSourcef(released.voice, AL_PITCH, &rate);
        alGetSourcei(released.voice, AL_LOOPING, &loop);
        const double silentAt = released.releaseAt >= 0.0 ? released.releaseAt : released.fadeAt + 0.05;
        sounding.push_back({released.clip, position, rate, released.headroomGain * pan(released.clip),
                            loop == AL_TRUE, silentAt - now});
    }
    const SoundingVoice added{&clip, 0.0, pitch, headroomGain * pan(&clip), looping};
    return engine::FitToHeadroom(sounding, added, kHeadroom);
}

ALuint AudioBackend::BufferOf(const AudioClip& clip) {
    if (!Live() || clip.Frames() == 0) {
        return 0;
    }
    if (const auto it = _buffers.find(&clip); it != _buffers.end()) {
        return it->second;
    }
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        return 0;
    }
    const std::span<const std::int16_t> pcm = clip.Pcm();
    alBufferData(buffer, clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size_bytes()), clip.Frequency());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Log::Error("Audio: the clip '" + clip.Path() + "' could not be uploaded");
        return 0;
    }
    _buffers.emplace(&clip, buffer);
    // OpenAL keeps its own copy; ours is only wanted again for another device.
    clip.LetSamplesGo();
    return buffer;
}

void AudioBackend::ForgetClip(const AudioClip& clip) {
    const auto it = _buffers.find(&clip);
    // The silent device uploads nothing but its voices still point at the clip.
    if (it == _buffers.end() && !IsSilentKind()) {
        return;
    }
    for (AudioSource* source : _playing) {
        source->DropVoices(&clip);
    }
    StopReleasedVoices(&clip);
    if (it == _buffers.end()) {
        return;
    }
    alDeleteBuffers(1, &it->second);
    _buffers.erase(it);
}

void AudioBackend::AddPlaying(AudioSource& source) {
    _playing.push_back(&source);
}

void AudioBackend::RemovePlaying(AudioSource& source) {
    std::erase(_playing, &source);
}

void AudioBackend::Update(double unscaledSeconds) {
    if (!Open()) {
        return;
    }
    const std::uint64_t version = _settingsVersion;
    for (std::size_t i = 0; i < _playing.size();) {
        if (_playing[i]->UpdateVoices(version)) {
            ++i;
        } else {
            _playing[i] = _playing.back();
            _playing.pop_back();
        }
    }
    UpdateReleasedVoices();
    // The frame's sound is accounted for after the frame, as a loopback mixes it.
    if (IsSilentKind()) {
        _silentSeconds += unscaledSeconds;
    }
    if (_kind == AudioDeviceKind::Loopback && _clock == LoopbackClock::EngineFrames &&
        renderSamples != nullptr) {
        _renderCarry += unscaledSeconds * _frequency;
        const int frames = static_cast<int>(_renderCarry);
        if (frames > 0) {
            _renderCarry -= frames;
            _scratch.resize(std::max(_scratch.size(), static_cast<std::size_t>(frames) * 2));
            renderSamples(_device, _scratch.data(), frames);
            _renderedFrames += frames;
        }
    }
}

void AudioBackend::StopAll() {
    StopReleasedVoices();
    for (AudioSource* source : _playing) {
        source->DropVoices();
        source->_registered = false;
        source->_paused = false;
    }
    _playing.clear();
}

void AudioBackend::DeleteVoicesAndBuffers() {
    if (!_freeVoices.empty() && !IsSilentKind()) {
        alDeleteSources(static_cast<ALsizei>(_freeVoices.size()), _freeVoices.data());
    }
    _freeVoices.clear();
    _timed.clear();
    _voicesCreated = 0;
    _voicesInUse = 0;
    for (const auto& [clip, buffer] : _buffers) {
        alDeleteBuffers(1, &buffer);
    }
    _buffers.clear();
}

} // namespace engine
