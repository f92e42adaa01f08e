// The sound figures against signals whose answers are known, and the WAV
// files the sounds command writes, read back by the engine's own decoder.

#include "support/EngineFixture.h"

#include "editor/SoundMeasure.h"
#include "editor/WaveFile.h"

#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <vector>

namespace {

constexpr int kRate = 44100;

std::vector<float> Sine(double hertz, double amplitude, double seconds, int channels = 1) {
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<float> samples(frames * channels);
    for (std::size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            samples[i * channels + c] =
                static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * hertz * i / kRate));
        }
    }
    return samples;
}

TEST(SoundMeasure, LoudnessPeakAndHissOfKnownSignals) {
    struct Case {
        const char* what;
        std::vector<float> samples;
        int channels;
        double peakDb, momentary, integrated, hissShare;
    };
    // A full-scale 1 kHz sine in one channel reads -3.01 LUFS, by the
    // weighting's definition; a second channel adds its power, 3 dB. A short
    // burst is heard over the 400 ms window: 100 ms of it reads 6 dB less.
    std::vector<float> burst = Sine(1000.0, 1.0, 0.1);
    burst.resize(kRate, 0.0f);
    const Case cases[] = {
        {"1 kHz at full scale", Sine(1000.0, 1.0, 3.0), 1, 0.0, -3.01, -3.01, 0.0},
        {"1 kHz at -20 dB", Sine(1000.0, 0.1, 3.0), 1, -20.0, -23.01, -23.01, 0.0},
        {"stereo", Sine(1000.0, 0.1, 3.0, 2), 2, -20.0, -20.0, -20.0, 0.0},
        {"100 ms burst", burst, 1, 0.0, -9.03, -9.03, 0.0},
        {"hiss at 14 kHz", Sine(14000.0, 0.1, 1.0), 1, -20.0, -19.6, -19.6, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const editor::SoundFigures f = editor::MeasureSound(c.samples, c.channels, kRate);
        EXPECT_NEAR(f.peakDecibels, c.peakDb, 0.05);
        EXPECT_NEAR(f.momentaryMax, c.momentary, 0.15);
        EXPECT_NEAR(f.integrated, c.integrated, 0.15);
        EXPECT_NEAR(f.energyAbove10kHz, c.hissShare, 0.01);
    }
}

class WaveFileTest : public testsupport::EngineTest {};

TEST_F(WaveFileTest, WrittenFilesLoadAsTheSamplesTheyHold) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bolt-brawl-wave-test";
    std::filesystem::create_directories(folder);
    const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f, 0.25f, -0.25f};
    ASSERT_EQ(editor::WriteWave(folder / "Stereo.wav", samples, 2, 22050), "");

    engine::Assets::SetRoot(folder);
    const auto* clip = engine::Assets::Load<engine::AudioClip>("Stereo.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frequency(), 22050);
    const std::vector<float> held = clip->SamplesAsFloat();
    ASSERT_EQ(held.size(), samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        EXPECT_NEAR(held[i], std::clamp(samples[i], -1.0f, 1.0f), 1.0 / 16384) << i;
    }
    EXPECT_NE(editor::WriteWave(folder / "no such folder" / "x.wav", samples, 2, 22050), "");
    std::filesystem::remove_all(folder);
}

} // namespace
