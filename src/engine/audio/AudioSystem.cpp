#include "engine/audio/internal/AudioSystem.h"

#include "engine/audio/internal/AudioBackend.h"
#include "AudioListener.h"

#include "engine/Time.h"

namespace engine {

void AudioSystem::Install() {
    static AudioSystem system;
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    Engine::AddSystem(SystemPhase::Audio, 0, &system);
    Engine::AddResetListener(&AudioSystem::OnEngineReset);
}

void AudioSystem::Run(SystemPhase) {
    AudioBackend::Get().Update(Time::UnscaledDeltaTime());
}

void AudioSystem::OnEngineReset() {
    // The objects are gone by now, but a source outside the world (a test's
    // own) may still hold voices; the clips they play are about to go too.
    AudioBackend::Get().StopAll();
    AudioListener::SetVolume(1.0f);
}

} // namespace engine
