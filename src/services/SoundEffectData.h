#pragma once
// How one sound effect is played: its clip, loudness, a pitch range drawn
// from on every play, the mixer group it is heard through and two flags.
//   {"AudioClip": "audio/CoinCollected.json", "SoundEffectFlags": [], "Volume": 0.8,
//    "PitchRange": [0.95, 1.05], "AudioMixerGroup": "SFX"}

#include "engine/Assets.h"
#include "engine/Vector.h"
#include "engine/audio/Audio.h"

#include <cstdint>
#include <string>

namespace engine {
template <class T> class FieldListBuilder;
}

namespace game {

struct SoundEffectData {
    enum class ConfigurationFlags : std::uint32_t {
        // Played only while no other effect plays.
        AllowOnlyOneSource = 1,
        // The player stays out of its pool after the clip, for its holder to replay.
        AllowRepeating = 2,
    };

    engine::AssetRef<engine::AudioClip> AudioClip;
    ConfigurationFlags SoundEffectFlags{};
    // 0 to 1.
    float Volume = 1.0f;
    // Minimum and maximum.
    engine::Vector2 PitchRange{1.0f, 1.0f};
    // A group name of the game's mixer.
    std::string AudioMixerGroup;

    bool HasFlag(ConfigurationFlags flag) const {
        return (static_cast<std::uint32_t>(SoundEffectFlags) & static_cast<std::uint32_t>(flag)) != 0;
    }

    static void Describe(engine::FieldListBuilder<SoundEffectData>& fields);
};

} // namespace game
