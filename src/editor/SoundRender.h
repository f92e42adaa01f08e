#pragma once
// Renders the game's sounds as a player hears them: every effect of the
// sound table and the music, loaded from the game's data, played through the
// game's mixer and mixed by the audio device (a loopback, so exactly and
// faster than real time) at the rate the game mixes at.

#include <string>
#include <vector>

namespace editor {

inline constexpr int kRenderRate = 44100;
inline constexpr int kRenderChannels = 2;

struct RenderedSound {
    std::string name; // the effect's name in the sound table, or "BackgroundMusic"
    std::vector<float> samples; // interleaved stereo at kRenderRate
};

// Each effect once, at its volume and the middle of its pitch range, then the
// music for `musicLoops` loops. Throws engine::DataError on bad data.
std::vector<RenderedSound> RenderGameSounds(int musicLoops);

} // namespace editor
