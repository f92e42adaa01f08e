/*
 * Holds the one volume that all listeners share and tells the AudioBackend when it really changes,
 * so that sounding voices can follow.
 */
#include "AudioListener.h"

#include "engine/audio/internal/AudioBackend.h"

#include "engine/Reflect.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float listenerVolume = 1.0f;
} // namespace

void AudioListener::Describe(TypeBuilder<AudioListener>&) {}
ENGINE_DEFINE_TYPE(AudioListener)

float AudioListener::Volume() {
    return listenerVolume;
}

void AudioListener::SetVolume(float volume) {
    // NaN and infinities become 0; std::clamp would let NaN through.
    const float clamped = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (clamped != listenerVolume) {
        listenerVolume = clamped;
        AudioBackend::Get().SettingsChanged();
    }
}

} // namespace engine
