#include "Audio.h"

#include "engine/audio/internal/AudioFileDecoder.h"
#include "engine/audio/internal/AudioSystem.h"

#include "engine/TypeInfo.h"

namespace engine {

void RegisterAudioTypes() {
    TypeRegistry::Register<AudioClip>();
    TypeRegistry::Register<SynthClip>();
    TypeRegistry::Register<AudioMixer>();
    TypeRegistry::Register<AudioSource>();
    TypeRegistry::Register<AudioListener>();
    // Sound files of any format libsndfile reads; recipes are JSON and load
    // as configuration assets.
    Assets::RegisterLoader(AudioClip::StaticType(), [](const std::string& path) -> std::unique_ptr<Asset> {
        return AudioFileDecoder::Decode(path);
    });
    AudioSystem::Install();
}

} // namespace engine
