// The recipe synthesiser: pitches, seamless loops and repeatable noise.

#include "AudioTestSupport.h"

#include "engine/audio/Synthesizer.h"

#include <cmath>
#include <complex>

using namespace engine;

namespace {

// Frequency from upward zero crossings over the middle of a sound.
double MeasuredFrequency(const std::vector<float>& samples, int rate, std::size_t from, std::size_t to) {
    int crossings = 0;
    std::size_t first = 0, last = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) {
            if (crossings == 0) {
                first = i;
            }
            last = i;
            crossings++;
        }
    }
    return crossings > 1 ? (crossings - 1) * static_cast<double>(rate) / static_cast<double>(last - first)
                         : 0.0;
}

// Amplitude of the component at `hertz` over samples [from, to): a single
// bin of a discrete Fourier transform.
double Amplitude(const std::vector<float>& samples, int rate, double hertz, std::size_t from, std::size_t to) {
    std::complex<double> sum = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        sum += static_cast<double>(samples[i]) * std::polar(1.0, -2.0 * std::numbers::pi * hertz * i / rate);
    }
    return 2.0 * std::abs(sum) / static_cast<double>(to - from);
}

SynthTrack SineTrack(std::string notes) {
    SynthTrack track;
    track.Wave = SynthWave::Sine;
    track.Step = 1.0f;
    track.Gate = 1.0f;
    track.Sustain = 1.0f;
    track.Notes = std::move(notes);
    return track;
}

TEST(Synthesizer, NotesSoundAtTheirPitch) {
    struct Case {
        const char* note;
        float transpose;
        double hertz;
    };
    const Case cases[] = {{"A4", 0, 440.0},  {"A3", 0, 220.0},   {"C5", 0, 523.25},
                          {"F#3", 0, 185.0}, {"Bb2", 0, 116.54}, {"A4", 12, 880.0}};
    for (const Case& c : cases) {
        SynthRecipe recipe;
        recipe.Tempo = 60.0f;
        recipe.BeatsPerBar = 1;
        recipe.Bars = 1;
        recipe.Tracks.push_back(SineTrack(c.note));
        recipe.Tracks.back().Transpose = c.transpose;
        const std::vector<float> samples = Synthesizer::Render(recipe);
        EXPECT_NEAR(MeasuredFrequency(samples, recipe.SampleRate, 4410, 39690), c.hertz, c.hertz * 0.003)
            << c.note;
    }

    // A sweep of an octave ends at twice the pitch it starts at.
    SynthRecipe sweep;
    SynthLayer layer;
    layer.Frequency = 300.0f;
    layer.Sweep = 12.0f;
    layer.Length = 1.0f;
    layer.Sustain = 1.0f;
    layer.Release = 0.001f;
    sweep.Layers.push_back(layer);
    const std::vector<float> swept = Synthesizer::Render(sweep);
    EXPECT_NEAR(MeasuredFrequency(swept, 44100, 0, 2205), 300.0, 10.0);
    EXPECT_NEAR(MeasuredFrequency(swept, 44100, 41895, 44100), 600.0, 20.0);
}

// A sine modulated at index b puts |J_n(b)| of its level n modulator steps
// above the carrier. The modulator (700 Hz against a 3 kHz carrier) keeps the
// lower sidebands that fold at 0 Hz off the bins that are measured.
TEST(Synthesizer, FrequencyModulationIndexIsInRadians) {
    for (const float index : {0.5f, 1.0f, 2.4048f, 4.0f}) {
        SCOPED_TRACE(index);
        SynthRecipe recipe;
        recipe.Peak = 0.0f;
        SynthLayer layer;
        layer.Frequency = 3000.0f;
        layer.FmRatio = 700.0f / 3000.0f;
        layer.FmDepth = index;
        layer.Length = 1.0f;
        layer.Sustain = 1.0f;
        layer.Release = 0.01f;
        recipe.Layers.push_back(layer);
        const std::vector<float> samples = Synthesizer::Render(recipe);
        for (int n = 0; n <= 3; ++n) {
            EXPECT_NEAR(Amplitude(samples, recipe.SampleRate, 3000.0 + 700.0 * n, 11025, 33075),
                        std::abs(std::cyl_bessel_j(n, static_cast<double>(index))), 0.01)
                << "sideband " << n;
        }
    }
}

// A 3.1 kHz square's 15th harmonic (46.5 kHz) would fold back to 2.4 kHz, a
// saw's 14th to 700 Hz: tones that are not in the note. Drawn as bare jumps
// they come back at 1/15 and 1/7 of the fundamental's level.
TEST(Synthesizer, SquaresAndSawsKeepTheirOvertonesFromFoldingBack) {
    struct Case {
        SynthWave wave;
        double alias;
        double bare;
    };
    for (const Case c : {Case{SynthWave::Square, 2400.0, 4.0 / std::numbers::pi / 15.0},
                         Case{SynthWave::Saw, 700.0, 2.0 / std::numbers::pi / 14.0}}) {
        SCOPED_TRACE(static_cast<int>(c.wave));
        SynthRecipe recipe;
        recipe.Peak = 0.0f;
        SynthLayer layer;
        layer.Wave = c.wave;
        layer.Frequency = 3100.0f;
        layer.Length = 1.0f;
        layer.Sustain = 1.0f;
        recipe.Layers.push_back(layer);
        const std::vector<float> samples = Synthesizer::Render(recipe);
        const double fundamental = Amplitude(samples, recipe.SampleRate, 3100.0, 11025, 33075);
        EXPECT_GT(fundamental, 0.6) << "the note itself";
        EXPECT_LT(Amplitude(samples, recipe.SampleRate, c.alias, 11025, 33075), c.bare / 10.0) << "bare: " << c.bare;
    }
}

TEST(Synthesizer, SeamlessLoopFoldsTailsOntoTheStart) {
    // One note on the last beat whose release runs past the end.
    SynthRecipe recipe;
    recipe.Tempo = 120.0f;
    recipe.BeatsPerBar = 4;
    recipe.Bars = 1;
    recipe.Tracks.push_back(SineTrack(". . . A4"));
    recipe.Tracks.back().Release = 0.2f;
    recipe.SeamlessLoop = true;
    const std::vector<float> looped = Synthesizer::Render(recipe);
    ASSERT_EQ(looped.size(), 88200u) << "exactly the bars";
    EXPECT_GT(audiotest::Rms(std::vector<float>(looped.begin(), looped.begin() + 4410)), 0.05);
    EXPECT_LT(std::abs(looped.front() - looped.back()), 0.07f) << "one step of a 440 Hz sine at most";

    recipe.SeamlessLoop = false;
    const std::vector<float> once = Synthesizer::Render(recipe);
    EXPECT_EQ(once.size(), 88200u + 8820u) << "the bars and the release";
    EXPECT_EQ(once.front(), 0.0f);
}

// The echo by its definition, over a whole second copy of the sound.
std::vector<float> PlainEcho(const SynthRecipe& recipe, std::vector<float> samples) {
    const auto delay = static_cast<std::size_t>(std::llround(recipe.EchoDelay * recipe.SampleRate));
    const std::size_t n = samples.size();
    std::vector<float> echo(n, 0.0f);
    for (int round = 0; round < (recipe.SeamlessLoop ? 8 : 1); ++round) {
        for (std::size_t i = recipe.SeamlessLoop ? 0 : delay; i < n; ++i) {
            const std::size_t from = (i + n - delay) % n;
            echo[i] = samples[from] + recipe.EchoFeedback * echo[from];
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        samples[i] += recipe.EchoMix * echo[i];
    }
    return samples;
}

TEST(Synthesizer, EchoIsTheDrySoundWithItsRepeats) {
    for (const bool seamless : {false, true}) {
        for (const float delay : {0.05f, 0.3214286f, 0.7f}) {
            SCOPED_TRACE(::testing::Message() << (seamless ? "loop" : "once") << ", delay " << delay);
            SynthRecipe recipe;
            recipe.Tempo = 120.0f;
            recipe.Bars = 1;
            recipe.Peak = 0.0f;
            recipe.SeamlessLoop = seamless;
            recipe.Tracks.push_back(SineTrack("A4 . C5 E5"));
            recipe.Tracks.back().Volume = 0.15f; // far from full scale, where both would clip
            recipe.Tracks.back().Release = 0.3f;
            const std::vector<float> dry = Synthesizer::Render(recipe);
            recipe.EchoDelay = delay;
            recipe.EchoFeedback = 0.45f;
            recipe.EchoMix = 0.5f;
            const std::vector<float> wet = Synthesizer::Render(recipe);
            const std::vector<float> wanted = PlainEcho(recipe, dry);
            ASSERT_EQ(wet.size(), wanted.size());
            std::size_t differing = 0;
            for (std::size_t i = 0; i < wet.size(); ++i) {
                differing += wet[i] != wanted[i] ? 1 : 0;
            }
            EXPECT_EQ(differing, 0u);
            EXPECT_NE(wet, dry) << "the repeats are heard";
        }
    }
}

TEST(Synthesizer, NoiseRepeatsAndLeavesTheGameRandomAlone) {
    SynthRecipe recipe;
    SynthLayer noise;
    noise.Wave = SynthWave::Noise;
    noise.Frequency = 0.0f;
    noise.Length = 0.1f;
    recipe.Layers.push_back(noise);
    Random::Seed(7);
    const float before = Random::Value();
    Random::Seed(7);
    const std::vector<float> first = Synthesizer::Render(recipe);
    EXPECT_EQ(Random::Value(), before);
    EXPECT_EQ(Synthesizer::Render(recipe), first);
    recipe.Seed = 2;
    EXPECT_NE(Synthesizer::Render(recipe), first);
}

} // namespace
