#pragma once
// Internal to the audio module: keeps stacked sounds under full scale. Each
// clip knows the peak of every short block of its samples; a sound about to
// start is laid over what the sounding voices will still play during its
// length, block by block, and its gain is lowered just enough that the sum of
// the peaks never passes the headroom. A sum of peaks bounds the mix itself,
// so the output cannot clip, on a loopback as on a sound card, however the
// sounds line up.

#include <vector>

namespace engine {

class AudioClip;

struct SoundingVoice {
    const AudioClip* clip = nullptr;
    double position = 0.0; // seconds into the clip
    double rate = 1.0;     // clip seconds per second of output (the pitch)
    float gain = 0.0f;     // on one output channel, panning included
    bool looping = false;
    double until = 1e9; // seconds from now after which it is silent (a voice that is fading out)
};

// The factor (0..1) for `added.gain` that keeps the peaks of `sounding` and
// `added` together at or under `headroom` per output channel.
float FitToHeadroom(const std::vector<SoundingVoice>& sounding, const SoundingVoice& added, float headroom);

} // namespace engine
