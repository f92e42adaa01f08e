#pragma once
// Decoded sound: interleaved 16-bit samples, mono or stereo. Clips come from
// WAV, OGG or FLAC files under the data path, or from sound recipes that are
// synthesised when they load (see SynthClip.h). The samples stay in memory so
// the clip can be uploaded again when the output device changes; they are
// held as 16-bit, the form the device gets, since floats would double the
// memory (the music alone is ten megabytes of floats) for nothing heard.

#include "engine/Assets.h"

#include <cstdint>
#include <memory>
#include <span>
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
    // The samples as held (full scale is 32768).
    std::span<const std::int16_t> Pcm() const { return _samples; }
    // The samples in -1..1, made on each call: for tools and tests.
    std::vector<float> SamplesAsFloat() const;
    static constexpr float kFullScale = 32768.0f;

    // The loudest sample, and the loudest of each block of kPeakBlockFrames
    // frames (over both channels): how much room the clip takes in a mix.
    static constexpr int kPeakBlockFrames = 256;
    float Peak() const { return _peak; }
    const std::vector<float>& BlockPeaks() const { return _blockPeaks; }

    // A clip over samples made in code (tests, generated sounds), kept to
    // 16 bits (values past -1..1 are clipped). Throws
    // std::invalid_argument on a channel count other than 1 or 2, a frequency
    // outside 1000..192000 Hz, or samples that do not fill whole frames.
    static std::unique_ptr<AudioClip> FromSamples(std::vector<float> samples, int channels, int frequency);

protected:
    void SetSamples(std::vector<float> samples, int channels, int frequency);

private:
    std::vector<std::int16_t> _samples;
    std::vector<float> _blockPeaks;
    float _peak = 0.0f;
    int _channels = 1;
    int _frequency = 44100;
};

} // namespace engine
