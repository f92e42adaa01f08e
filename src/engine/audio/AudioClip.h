#pragma once
// Decoded sound: interleaved samples in -1..1, mono or stereo. Clips come from
// WAV, OGG or FLAC files under the data path, or from sound recipes that are
// synthesised when they load (see SynthClip.h). The samples stay in memory so
// the clip can be uploaded again when the output device changes.

#include "engine/Assets.h"

#include <memory>
#include <vector>

namespace engine {

class AudioClip : public Asset {
    ENGINE_TYPE(AudioClip, Asset)
public:
    AudioClip() = default;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip() override;

    // Length in seconds at the clip's own frequency.
    float Length() const;
    int Channels() const { return _channels; }
    int Frequency() const { return _frequency; }
    // Sample frames (one sample per channel each).
    int Frames() const;
    const std::vector<float>& Samples() const { return _samples; }

    // The loudest sample, and the loudest of each block of kPeakBlockFrames
    // frames (over both channels): how much room the clip takes in a mix.
    static constexpr int kPeakBlockFrames = 256;
    float Peak() const { return _peak; }
    const std::vector<float>& BlockPeaks() const { return _blockPeaks; }

    // A clip over samples made in code (tests, generated sounds). Throws
    // std::invalid_argument on a channel count other than 1 or 2, a frequency
    // outside 1000..192000 Hz, or samples that do not fill whole frames.
    static std::unique_ptr<AudioClip> FromSamples(std::vector<float> samples, int channels, int frequency);

protected:
    void SetSamples(std::vector<float> samples, int channels, int frequency);

private:
    std::vector<float> _samples;
    std::vector<float> _blockPeaks;
    float _peak = 0.0f;
    int _channels = 1;
    int _frequency = 44100;
};

} // namespace engine
