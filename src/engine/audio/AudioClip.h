#pragma once
// Decoded sound: interleaved 16-bit samples, mono or stereo. Clips come from
// WAV, OGG or FLAC files under the data path, or from sound recipes that are
// synthesised when they load (see SynthClip.h). The samples are held as
// 16-bit, the form the device gets: floats would double the memory (the
// music alone is ten megabytes of floats) for nothing heard. A clip that can
// make its samples again (a recipe) lets them go once the device has its own
// copy or plays it silently, and makes them again if they are asked for.

#include "engine/Assets.h"

#include <cstdint>
#include <functional>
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
    int Frames() const { return _frames; }
    // The samples (full scale is 32768), made again first if they were let go.
    std::span<const std::int16_t> Pcm() const;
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

    // Nothing will read the samples until the device changes: they go if the
    // clip can make them again, else they stay.
    void LetSamplesGo() const;
    bool HoldsSamples() const { return !_samples.empty() || _frames == 0; }
    // Bytes of samples all clips hold now.
    static std::int64_t HeldBytes();
    // No device will read any samples (no output opens): every clip that can
    // make its samples again lets them go.
    static void LetAllSamplesGo();

protected:
    void SetSamples(std::vector<float> samples, int channels, int frequency);
    // How to make the same samples again, for a clip that can.
    void SetRemake(std::function<std::vector<float>()> remake);

private:
    void Hold(std::vector<float> samples) const;

    mutable std::vector<std::int16_t> _samples;
    std::function<std::vector<float>()> _remake;
    int _frames = 0;
    std::vector<float> _blockPeaks;
    float _peak = 0.0f;
    int _channels = 1;
    int _frequency = 44100;
};

} // namespace engine
