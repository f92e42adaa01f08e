/*
 * Passes each static call straight to the one AudioBackend that Get() returns, so nothing is
 * stored here and the order and failure rules of opening, closing and rendering are the backend's.
 * IsSilent is the one call that alters the answer: it turns the backend's Live() round.
 */
#include "AudioDevice.h"

#include "engine/audio/internal/AudioBackend.h"

namespace engine {

bool AudioDevice::OpenOutput(std::string_view deviceName) {
    return AudioBackend::Get().OpenOutput(deviceName);
}

bool AudioDevice::OpenLoopback(LoopbackClock clock, int frequency) {
    return AudioBackend::Get().OpenLoopback(clock, frequency);
}

bool AudioDevice::OpenSilent() {
    return AudioBackend::Get().OpenSilent();
}

void AudioDevice::Close() {
    AudioBackend::Get().Close();
}

AudioDeviceKind AudioDevice::Kind() {
    return AudioBackend::Get().Kind();
}

bool AudioDevice::IsSilent() {
    return !AudioBackend::Get().Live();
}

int AudioDevice::Frequency() {
    return AudioBackend::Get().Frequency();
}

int AudioDevice::UpdateSize() {
    return AudioBackend::Get().UpdateSize();
}

std::vector<float> AudioDevice::Render(int frames) {
    return AudioBackend::Get().Render(frames);
}

bool AudioDevice::ResetOutput(int updateFrames) {
    return AudioBackend::Get().ResetOutput(updateFrames);
}

} // namespace engine
