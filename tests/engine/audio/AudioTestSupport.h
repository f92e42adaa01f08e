#pragma once
// A clean engine with a manual loopback device: tests render exactly the
// samples they want to listen to, faster than real time.

#include "support/EngineFixture.h"

#include "engine/audio/Audio.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <vector>

namespace audiotest {

inline constexpr int kRate = 44100;

// The module's own data files (bad recipes and mixers).
inline std::filesystem::path DataFolder() {
    return std::filesystem::path(TEST_FIXTURES).parent_path() / "engine" / "audio" / "data";
}

inline std::unique_ptr<engine::AudioClip> Tone(float seconds, float frequency = 440.0f,
                                               float amplitude = 0.5f) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * i / kRate));
    }
    return engine::AudioClip::FromSamples(std::move(samples), 1, kRate);
}

// Root mean square of interleaved samples from sample `from` on.
inline double Rms(const std::vector<float>& samples, std::size_t from = 0) {
    double sum = 0.0;
    for (std::size_t i = from; i < samples.size(); ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    return samples.size() > from ? std::sqrt(sum / static_cast<double>(samples.size() - from)) : 0.0;
}

class AudioTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(engine::AudioDevice::OpenLoopback(engine::LoopbackClock::Manual, kRate));
    }
    void TearDown() override {
        engine::AudioDevice::Close();
        EngineTest::TearDown();
    }

    static engine::AudioSource* NewSource(const char* name = "Speaker") {
        auto* source = engine::SceneObject::Create(name)->AddComponent<engine::AudioSource>();
        source->SetPlayOnAwake(false);
        return source;
    }
    // The skipped start lets the mixer's gain ramps settle.
    static double RenderedRms(int frames, int skipFrames = 1024) {
        return Rms(engine::AudioDevice::Render(frames), static_cast<std::size_t>(skipFrames) * 2);
    }
};

} // namespace audiotest
