/*
 * Plays the sound table's effects and then its music, one after another, and collects what the
 * loopback device mixes for each. RenderGameSounds opens the device, loads the mixer and the
 * table, and hands each clip to Play. Play sets up the source, renders the clip's length and
 * quiets the device again. All sounds share one AudioSource, so each must be finished before the
 * next begins.
 */
#include "SoundRender.h"

#include "services/AudioAsset.h"

#include "engine/Core.h"
#include "engine/Reflect.h"
#include "engine/audio/Audio.h"

#include <cmath>
#include <stdexcept>

namespace editor {

namespace {

// Where the game keeps its sound table and mixer (the AssetController and the
// AudioController of the Game scene point at these).
constexpr const char* kSoundTable = "config/AudioAsset.json";
constexpr const char* kMixer = "audio/GameAudioMixer.json";
// After each sound: its fade and the device's last update.
constexpr double kTailSeconds = 0.05;

std::vector<float> Play(engine::AudioSource& source, const engine::AudioClip& clip, float volume, float pitch,
                        const std::string& group, bool loop, double seconds) {
    source.SetVolume(volume);
    source.SetPitch(pitch);
    source.SetOutputAudioMixerGroupName(group);
    if (loop) {
        source.SetClip(const_cast<engine::AudioClip*>(&clip));
        source.SetLoop(true);
        source.Play();
    } else {
        source.PlayOneShot(const_cast<engine::AudioClip*>(&clip));
    }
    // The length is counted at kRenderRate: 0.5 s asks for 22050.
    std::vector<float> samples =
        engine::AudioDevice::Render(static_cast<int>(std::lround(seconds * kRenderRate)));
    source.Stop();
    source.SetClip(nullptr);
    // These 2205 frames (0.05 s at 44100) are thrown away, so the fade after Stop does not leak
    // into the next sound's samples.
    engine::AudioDevice::Render(static_cast<int>(kTailSeconds * kRenderRate));
    // Lets the audio system take back the voice that faded.
    engine::Engine::Frame(1.0 / 60.0, 1.0 / 60.0);
    return samples;
}

} // namespace

std::vector<RenderedSound> RenderGameSounds(int musicLoops) {
    if (!engine::AudioDevice::OpenLoopback(engine::LoopbackClock::Manual, kRenderRate)) {
        throw std::runtime_error("no loopback sound device could be opened");
    }
    engine::Assets::Load<engine::AudioMixer>(kMixer);
    const auto* table = engine::Assets::Load<game::AudioAsset>(kSoundTable);
    auto* source = engine::SceneObject::Create("Sound renderer")->AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(false);

    std::vector<RenderedSound> sounds;
    for (const auto& [type, data] : table->SoundEffectDictionary) {
        // An entry without a clip is skipped, so the result can be shorter than the table.
        const engine::AudioClip* clip = data.AudioClip.Get();
        if (clip == nullptr) {
            continue;
        }
        const float pitch = 0.5f * (data.PitchRange.x + data.PitchRange.y);
        // Pitch changes the playing time: a 1 s clip at pitch 1.25 lasts 0.8 s, and the tail is
        // added to that.
        sounds.push_back({std::string(engine::EnumName(type)),
                          Play(*source, *clip, data.Volume, pitch, data.AudioMixerGroup, false,
                               clip->Length() / pitch + kTailSeconds)});
    }
    const game::BackgroundMusicData& music = table->BackgroundMusicData;
    if (const engine::AudioClip* clip = music.AudioClip.Get()) {
        const float pitch = 0.5f * (music.PitchRange.x + music.PitchRange.y);
        // The music gets no tail, so its samples cover whole loops: 2 loops of 30 s at pitch 1
        // make 60 s.
        sounds.push_back({"BackgroundMusic", Play(*source, *clip, music.Volume, pitch, music.AudioMixerGroup,
                                                  true, musicLoops * clip->Length() / pitch)});
    }
    return sounds;
}

} // namespace editor
