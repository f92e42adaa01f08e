#pragma once
// The looping background music: its clip, loudness, a pitch range drawn from
// once at start-up and the mixer group it is heard through.

#include "engine/Assets.h"
#include "engine/Vector.h"
#include "engine/audio/Audio.h"

#include <string>

namespace engine {
template <class T> class FieldListBuilder;
}

namespace game {

struct BackgroundMusicData {
    engine::AssetRef<engine::AudioClip> AudioClip;
    // 0 to 1.
    float Volume = 1.0f;
    // Minimum and maximum.
    engine::Vector2 PitchRange{1.0f, 1.0f};
    // A group name of the game's mixer.
    std::string AudioMixerGroup;

    static void Describe(engine::FieldListBuilder<BackgroundMusicData>& fields);
};

} // namespace game
