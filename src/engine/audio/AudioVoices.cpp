// The voice operations of the audio backend: OpenAL calls on a mixing
// device, a clock of our own on the silent one.

#include "engine/audio/internal/AudioBackend.h"

#include "AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Finds the clock entry of a voice on the silent device. Handles there count from 1, so handle 3
// is entry 2 and 0 means no voice. The functions below take nullptr as the sign to call OpenAL
// instead.
AudioBackend::TimedVoice* AudioBackend::Timed(ALuint voice) const {
    if (!IsSilentKind() || voice == 0 || voice > _timed.size()) {
        return nullptr;
    }
    return &_timed[voice - 1];
}

// Nothing ticks silent voices: their position is worked out when someone asks, as the stored
// offset plus the clock time since then times the pitch. From offset 1 s, 2 s later at pitch 1.5,
// it is 4 s: a looping 3 s clip wraps to 1 s, any other has ended and reads 0. A missing or empty
// clip ends at once, even when looping.
double AudioBackend::Advance(TimedVoice& voice) const {
    if (voice.state != VoiceState::Playing) {
        return voice.offset;
    }
    const double length = voice.clip != nullptr ? voice.clip->Length() : 0.0;
    double played = voice.offset + (_silentSeconds - voice.since) * voice.pitch;
    if (voice.looping && length > 0.0) {
        played = std::fmod(played, length);
    } else if (played >= length) {
        voice.state = VoiceState::Stopped;
        played = 0.0;
    }
    voice.offset = played;
    // Moves together with the offset, or the next call would count the same stretch again.
    voice.since = _silentSeconds;
    return played;
}

// Gives the voice a clip; false means there is nothing to play. A silent voice keeps the pitch and
// looping it had.
bool AudioBackend::Attach(ALuint voice, const AudioClip& clip) {
    if (TimedVoice* timed = Timed(voice)) {
        *timed = TimedVoice{&clip, timed->pitch, timed->looping};
        // The silent device never reads the samples.
        clip.LetSamplesGo();
        return clip.Frames() > 0;
    }
    const ALuint buffer = BufferOf(clip);
    if (buffer == 0) {
        return false;
    }
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
    return true;
}

AudioBackend::VoiceState AudioBackend::StateOf(ALuint voice) const {
    if (TimedVoice* timed = Timed(voice)) {
        // A silent voice is only found to have ended here, so without this step a finished one
        // would still read as playing.
        Advance(*timed);
        return timed->state;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    switch (state) {
    case AL_PLAYING:
        return VoiceState::Playing;
    case AL_PAUSED:
        return VoiceState::Paused;
    // Also covers a source that has never been played, which OpenAL reports as initial.
    default:
        return VoiceState::Stopped;
    }
}

void AudioBackend::PlayVoice(ALuint voice) {
    TimedVoice* timed = Timed(voice);
    if (timed == nullptr) {
        alSourcePlay(voice);
        return;
    }
    // As OpenAL does: a playing voice starts over, a paused one resumes, a
    // stopped one starts where its offset was set.
    if (timed->state == VoiceState::Playing) {
        timed->offset = 0.0;
    }
    timed->state = VoiceState::Playing;
    // Counting starts now, so the time spent paused or stopped is not added to the position.
    timed->since = _silentSeconds;
}

void AudioBackend::StopVoice(ALuint voice) {
    if (TimedVoice* timed = Timed(voice)) {
        timed->state = VoiceState::Stopped;
        timed->offset = 0.0;
        return;
    }
    alSourceStop(voice);
}

void AudioBackend::PauseVoice(ALuint voice) {
    TimedVoice* timed = Timed(voice);
    if (timed == nullptr) {
        alSourcePause(voice);
        return;
    }
    // Must run while the state is still Playing, as Advance adds no time in other states. A voice
    // that turns out to have ended stays stopped.
    Advance(*timed);
    if (timed->state == VoiceState::Playing) {
        timed->state = VoiceState::Paused;
    }
}

void AudioBackend::SetVoicePitch(ALuint voice, float pitch) {
    if (TimedVoice* timed = Timed(voice)) {
        // Settles the time so far at the old pitch. After 2 s at pitch 1, a change to 2 gives 4 s
        // one second later, not 6.
        Advance(*timed);
        timed->pitch = pitch;
        return;
    }
    alSourcef(voice, AL_PITCH, pitch);
}

void AudioBackend::SetVoiceLooping(ALuint voice, bool looping) {
    if (TimedVoice* timed = Timed(voice)) {
        // Wraps under the old setting first: 7 s into a looping 3 s clip becomes 1 s, and the
        // voice then plays out instead of stopping at once.
        Advance(*timed);
        timed->looping = looping;
        return;
    }
    alSourcei(voice, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
}

void AudioBackend::SetVoiceGain(ALuint voice, float gain) {
    // The silent clock has no loudness to keep.
    if (Timed(voice) == nullptr) {
        alSourcef(voice, AL_GAIN, gain);
    }
}

float AudioBackend::VoiceOffset(ALuint voice) const {
    if (TimedVoice* timed = Timed(voice)) {
        return static_cast<float>(Advance(*timed));
    }
    ALfloat seconds = 0.0f;
    alGetSourcef(voice, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void AudioBackend::SetVoiceOffset(ALuint voice, float seconds) {
    if (TimedVoice* timed = Timed(voice)) {
        timed->offset = seconds;
        timed->since = _silentSeconds;
        return;
    }
    alSourcef(voice, AL_SEC_OFFSET, seconds);
}

// Stops the voice before taking its clip away, because OpenAL refuses to change the buffer of a
// playing or paused source, and to delete a buffer a source still holds.
void AudioBackend::Recycle(ALuint voice) {
    StopVoice(voice);
    if (TimedVoice* timed = Timed(voice)) {
        timed->clip = nullptr;
    } else {
        alSourcei(voice, AL_BUFFER, 0);
    }
    ReleaseVoice(voice);
}

} // namespace engine
