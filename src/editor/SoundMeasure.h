#pragma once
// Figures a designer balances sounds by: the peak, the loudness a listener
// hears (K-weighted, in LUFS) and how much of the energy sits in the hiss
// band above 10 kHz. Measured on interleaved float samples as the device
// mixes them.

#include <vector>

namespace editor {

struct SoundFigures {
    double peak = 0.0;               // the loudest sample, 0..1 and beyond when it clips
    double peakDecibels = -120.0;    // the same in dBFS
    double momentaryMax = -120.0;    // LUFS, the loudest 400 ms window
    double integrated = -120.0;      // LUFS over the whole sound, gated
    double energyAbove10kHz = 0.0;   // share of the spectrum's energy, 0..1
    int clippedSamples = 0;          // samples at or beyond full scale
};

// `channels` interleaved channels at `sampleRate` Hz. A sound shorter than
// one 400 ms window is measured as if silence followed it, which is how a
// short sound is heard next to a long one.
SoundFigures MeasureSound(const std::vector<float>& samples, int channels, int sampleRate);

} // namespace editor
