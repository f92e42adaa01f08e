#include "Synthesizer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

namespace engine {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Recipes are short game sounds and loops, never albums.
constexpr double kMaxSeconds = 60.0;
// The most work a recipe may ask for, so that a slip of the pen (a step of
// 1e-30 beats, a minute of release on every note) is a data error at load
// and not a start-up that never ends: as if 32 voices sounded for the
// longest clip there is, and a note for every 1/64 beat of 32 tracks.
constexpr double kMaxVoiceSeconds = 32.0 * kMaxSeconds;
constexpr double kMaxNotes = 32.0 * 400.0 * 64.0;
// Filter coefficients follow a cutoff sweep in small blocks; tan() per sample
// would cost more than the whole rest of the voice.
constexpr int kFilterBlock = 16;

// Deterministic noise, separate from the game's random generator so that
// loading sounds never changes a seeded run.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : _state(seed != 0 ? seed : 0x9E3779B9u) {}
    float Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<float>(_state) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t _state;
};

// Zero-delay-feedback state-variable filter: stable at every cutoff.
class Filter {
public:
    void SetCutoff(double cutoff, double sampleRate, double resonance) {
        const double g =
            std::tan(std::numbers::pi * std::clamp(cutoff, 20.0, 0.45 * sampleRate) / sampleRate);
        _k = 2.0 - 2.0 * std::clamp(resonance, 0.0, 0.95);
        _a1 = 1.0 / (1.0 + g * (g + _k));
        _a2 = g * _a1;
        _a3 = g * _a2;
    }
    double Process(double x, SynthFilter mode) {
        const double v3 = x - _ic2;
        const double v1 = _a1 * _ic1 + _a2 * v3;
        const double v2 = _ic2 + _a2 * _ic1 + _a3 * v3;
        _ic1 = 2.0 * v1 - _ic1;
        _ic2 = 2.0 * v2 - _ic2;
        switch (mode) {
        case SynthFilter::LowPass:
            return v2;
        case SynthFilter::HighPass:
            return x - _k * v1 - v2;
        case SynthFilter::BandPass:
            return v1;
        case SynthFilter::None:
            break;
        }
        return x;
    }

private:
    double _k = 2.0, _a1 = 1.0, _a2 = 0.0, _a3 = 0.0;
    double _ic1 = 0.0, _ic2 = 0.0;
};

// The correction that rounds off a jump of 2 at phase 0 over one sample on
// either side. Squares and saws drawn with bare jumps fold their overtones
// back below half the sample rate, a hiss of tones that are not in the note.
double SmoothedJump(double phase, double step) {
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// `step` is the phase advance per sample.
double Oscillator(SynthWave wave, double phase, double duty, double step) {
    step = std::clamp(step, 1e-9, 0.5);
    switch (wave) {
    case SynthWave::Sine:
        return std::sin(kTwoPi * phase);
    case SynthWave::Square: {
        double falling = phase + 1.0 - duty;
        falling -= std::floor(falling);
        const double value =
            (phase < duty ? 1.0 : -1.0) + SmoothedJump(phase, step) - SmoothedJump(falling, step);
        // Centred on zero at every duty, so narrow pulses carry no offset into the mix.
        return value - (2.0 * duty - 1.0);
    }
    case SynthWave::Triangle:
        return 4.0 * std::abs(phase - 0.5) - 1.0;
    case SynthWave::Saw:
        return 2.0 * phase - 1.0 - SmoothedJump(phase, step);
    case SynthWave::Noise:
        break;
    }
    return 0.0;
}

void CheckVoice(const SynthVoice& voice, const std::string& at) {
    auto check = [&at](bool ok, const char* field, const char* problem) {
        if (!ok) {
            throw SynthRecipeError(at + field, problem);
        }
    };
    check(std::isfinite(voice.Frequency) && voice.Frequency >= 0.0f, "frequency", "must be 0 Hz or more");
    check(std::isfinite(voice.Sweep) && std::abs(voice.Sweep) <= 96.0f, "sweep",
          "must lie within ±96 semitones");
    check(voice.Duty > 0.0f && voice.Duty < 1.0f, "duty", "must lie between 0 and 1");
    check(voice.Volume >= 0.0f && voice.Volume <= 4.0f, "volume", "must lie between 0 and 4");
    check(voice.Attack >= 0.0f && voice.Attack <= kMaxSeconds, "attack", "must be 0 to 60 seconds");
    check(voice.Decay >= 0.0f && voice.Decay <= kMaxSeconds, "decay", "must be 0 to 60 seconds");
    check(voice.Sustain >= 0.0f && voice.Sustain <= 1.0f, "sustain", "must lie between 0 and 1");
    check(voice.Release >= 0.0f && voice.Release <= kMaxSeconds, "release", "must be 0 to 60 seconds");
    check(voice.VibratoRate >= 0.0f && voice.VibratoDepth >= 0.0f && voice.VibratoDepth <= 24.0f,
          "vibratoDepth", "vibrato rate and depth must be 0 or more (depth at most 24 semitones)");
    check(voice.FmRatio >= 0.0f && voice.FmDepth >= 0.0f && voice.FmDepth <= 64.0f, "fmDepth",
          "modulation ratio and depth must be 0 or more (depth at most 64)");
    check(voice.Cutoff > 0.0f && voice.CutoffEnd >= 0.0f, "cutoff", "must be above 0 Hz");
    check(voice.Resonance >= 0.0f && voice.Resonance <= 0.95f, "resonance", "must lie between 0 and 0.95");
}

// Adds one sound to `out` from sample `start`: gate open for `gateSeconds`,
// then the release. Samples past the end wrap to the start when `wrap` is
// set and are dropped otherwise.
void RenderVoice(const SynthVoice& voice, double frequency, double gateSeconds, double start,
                 double sampleRate, Noise& noise, bool wrap, std::vector<float>& out) {
    const auto total = static_cast<std::int64_t>(out.size());
    const auto gate = std::max<std::int64_t>(1, std::llround(gateSeconds * sampleRate));
    const auto release = std::max<std::int64_t>(1, std::llround(voice.Release * sampleRate));
    const std::int64_t length = gate + release;
    const auto attack = std::llround(voice.Attack * sampleRate);
    const double decayFactor = voice.Decay > 0.0f ? std::exp(-4.6 / (voice.Decay * sampleRate)) : 0.0;
    const double releaseFactor = std::exp(-3.0 / static_cast<double>(release));
    const double sweepFactor = std::exp2(voice.Sweep / 12.0 / static_cast<double>(length));
    const double cutoffEnd = voice.CutoffEnd > 0.0f ? voice.CutoffEnd : voice.Cutoff;
    const double cutoffFactor =
        std::pow(cutoffEnd / voice.Cutoff, static_cast<double>(kFilterBlock) / length);
    const double vibratoStep = voice.VibratoRate / sampleRate;
    const bool modulated = voice.FmRatio > 0.0f && voice.FmDepth > 0.0f;

    double pitch = frequency;
    double phase = 0.0;
    double modulatorPhase = 0.0;
    double vibratoPhase = 0.0;
    double decay = 1.0;
    double level = 0.0;
    double releaseFrom = 0.0;
    double releaseCurve = 1.0;
    double cutoff = voice.Cutoff;
    double held = noise.Next();
    Filter filter;
    std::int64_t index = std::llround(start);
    if (wrap) {
        index = ((index % total) + total) % total;
    }

    for (std::int64_t i = 0; i < length; ++i, ++index) {
        if (index >= total) {
            if (!wrap) {
                break;
            }
            index -= total;
        }
        if (i < attack) {
            level = static_cast<double>(i) / static_cast<double>(attack);
        } else if (i < gate) {
            level = voice.Sustain + (1.0 - voice.Sustain) * decay;
            decay *= decayFactor;
        } else {
            if (i == gate) {
                releaseFrom = level;
            }
            // The linear taper makes the tail end at exactly zero.
            const double taper = 1.0 - static_cast<double>(i - gate) / static_cast<double>(release);
            level = releaseFrom * releaseCurve * taper;
            releaseCurve *= releaseFactor;
        }

        double hz = pitch;
        if (voice.VibratoDepth > 0.0f) {
            hz *= std::exp2(voice.VibratoDepth / 12.0 * std::sin(kTwoPi * vibratoPhase));
            vibratoPhase += vibratoStep;
        }
        double sample = 0.0;
        if (voice.Wave == SynthWave::Noise) {
            if (hz <= 0.0) {
                held = noise.Next();
            } else {
                phase += hz / sampleRate;
                if (phase >= 1.0) {
                    phase -= std::floor(phase);
                    held = noise.Next();
                }
            }
            sample = held;
        } else {
            double at = phase;
            if (modulated) {
                // Phase is kept in cycles; the index swings it in radians.
                at += voice.FmDepth / kTwoPi * std::sin(kTwoPi * modulatorPhase);
                at -= std::floor(at);
                modulatorPhase += hz * voice.FmRatio / sampleRate;
                modulatorPhase -= std::floor(modulatorPhase);
            }
            sample = Oscillator(voice.Wave, at, voice.Duty, hz / sampleRate);
            phase += hz / sampleRate;
            phase -= std::floor(phase);
        }
        if (voice.Filter != SynthFilter::None) {
            if (i % kFilterBlock == 0) {
                filter.SetCutoff(cutoff, sampleRate, voice.Resonance);
                cutoff *= cutoffFactor;
            }
            sample = filter.Process(sample, voice.Filter);
        }
        out[static_cast<std::size_t>(index)] += static_cast<float>(sample * level * voice.Volume);
        pitch *= sweepFactor;
    }
}

// A feedback echo. On a seamless loop it runs round the loop until the
// repeats settle, so the echo of the end sounds at the start.
//
// The echo at i is the dry sound and the echo one delay back. Walking
// forward, only the last delay's worth of both is ever looked at again, so
// two rings of that length stand in for a second copy of the whole sound
// (the music's is ten megabytes); the mix is written in place. Each round
// of a loop starts from the echo the previous one left at the end.
void ApplyEcho(const SynthRecipe& recipe, std::vector<float>& samples) {
    const auto delay = static_cast<std::size_t>(std::llround(recipe.EchoDelay * recipe.SampleRate));
    if (delay == 0 || delay >= samples.size() || recipe.EchoMix <= 0.0f) {
        return;
    }
    const std::size_t n = samples.size();
    const int rounds = recipe.SeamlessLoop ? 8 : 1;
    // The echo of the last `delay` samples, as the previous round left it.
    std::vector<float> tail(delay, 0.0f);
    // This round's echo and the dry sound of the last `delay` samples.
    std::vector<float> echo(delay, 0.0f);
    std::vector<float> dry(delay, 0.0f);
    // Where the echo of sample n - delay sits in the ring.
    const std::size_t tailStart = n % delay;
    for (int round = 0; round < rounds; ++round) {
        const bool last = round + 1 == rounds;
        for (std::size_t i = 0, slot = 0; i < n; ++i, slot = slot + 1 == delay ? 0 : slot + 1) {
            float value = 0.0f;
            if (i >= delay) {
                value = (last ? dry[slot] : samples[i - delay]) + recipe.EchoFeedback * echo[slot];
            } else if (recipe.SeamlessLoop) {
                const std::size_t from = tailStart + i < delay ? tailStart + i : tailStart + i - delay;
                value = samples[i + n - delay] + recipe.EchoFeedback * tail[from];
            }
            echo[slot] = value;
            if (last) {
                dry[slot] = samples[i];
                samples[i] += recipe.EchoMix * value;
            }
        }
        // The ring now holds this round's echo of the last `delay` samples.
        tail = echo;
    }
}

double NoteFrequency(float semitonesFromA4) {
    return 440.0 * std::exp2(semitonesFromA4 / 12.0);
}

} // namespace

std::vector<Synthesizer::Note> Synthesizer::ParseNotes(const std::string& text, float& lengthInSteps) {
    std::vector<Note> notes;
    float position = 0.0f;
    std::size_t i = 0;
    while (i < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == '|') {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) &&
               text[end] != '|') {
            ++end;
        }
        const std::string token = text.substr(i, end - i);
        i = end;
        const std::size_t colon = token.find(':');
        const std::string pitch = token.substr(0, colon);
        float steps = 1.0f;
        if (colon != std::string::npos) {
            std::size_t used = 0;
            try {
                steps = std::stof(token.substr(colon + 1), &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used == 0 || used != token.size() - colon - 1 || !(steps > 0.0f) || steps > 1024.0f) {
                throw std::invalid_argument("'" + token +
                                            "': the length after ':' must be a number of steps above 0");
            }
        }
        if (pitch == ".") {
            position += steps;
            continue;
        }
        if (pitch == "x") {
            notes.push_back({position, steps, 0.0f, true});
            position += steps;
            continue;
        }
        static constexpr int kFromC[] = {-9, -7, -5, -4, -2, 0, 2}; // C D E F G A B from A
        static constexpr const char* kLetters = "CDEFGAB";
        const char* letter = pitch.empty() ? nullptr : std::strchr(kLetters, std::toupper(pitch[0]));
        if (letter == nullptr || *letter == '\0') {
            throw std::invalid_argument("'" + token +
                                        "' is not a note (C4, F#3, Bb2), a hit (x) or a rest (.)");
        }
        int semitone = kFromC[letter - kLetters];
        std::size_t at = 1;
        if (at < pitch.size() && (pitch[at] == '#' || pitch[at] == 'b')) {
            semitone += pitch[at] == '#' ? 1 : -1;
            ++at;
        }
        const std::string octaveText = pitch.substr(at);
        if (octaveText.empty() || octaveText.size() > 2 ||
            !std::all_of(octaveText.begin(), octaveText.end(),
                         [](char c) { return c == '-' || std::isdigit(c); })) {
            throw std::invalid_argument("'" + token + "' needs an octave (C4, F#3, Bb2)");
        }
        const int octave = std::stoi(octaveText);
        notes.push_back({position, steps, static_cast<float>(semitone + 12 * (octave - 4)), false});
        position += steps;
    }
    lengthInSteps = position;
    return notes;
}

std::vector<float> Synthesizer::Render(const SynthRecipe& recipe) {
    if (recipe.SampleRate < 8000 || recipe.SampleRate > 96000) {
        throw SynthRecipeError("sampleRate", "must lie between 8000 and 96000 Hz");
    }
    if (!(recipe.Length >= 0.0f) || recipe.Length > kMaxSeconds) {
        throw SynthRecipeError("length", "must be 0 to 60 seconds");
    }
    if (!(recipe.Peak >= 0.0f && recipe.Peak <= 1.0f)) {
        throw SynthRecipeError("peak", "must lie between 0 and 1");
    }
    if (recipe.Bars < 0 || recipe.Bars > 256 || recipe.BeatsPerBar < 1 || recipe.BeatsPerBar > 32) {
        throw SynthRecipeError("bars", "bars must be 0 to 256 and beats per bar 1 to 32");
    }
    if (!(recipe.Tempo >= 20.0f && recipe.Tempo <= 400.0f)) {
        throw SynthRecipeError("tempo", "must lie between 20 and 400 beats per minute");
    }
    if (!(recipe.EchoDelay >= 0.0f && recipe.EchoFeedback >= 0.0f && recipe.EchoFeedback < 0.9f &&
          recipe.EchoMix >= 0.0f && recipe.EchoMix <= 1.0f)) {
        throw SynthRecipeError("echoFeedback",
                               "echo delay, feedback (below 0.9) and mix (0 to 1) are out of range");
    }
    if (!recipe.Tracks.empty() && recipe.Bars == 0) {
        throw SynthRecipeError("bars", "tracks need a number of bars");
    }

    const double sampleRate = recipe.SampleRate;
    const double secondsPerBeat = 60.0 / recipe.Tempo;
    const double barsSeconds = recipe.Bars * recipe.BeatsPerBar * secondsPerBeat;

    struct PlacedTrack {
        std::vector<Note> notes;
        float lengthInSteps = 0.0f;
    };
    std::vector<PlacedTrack> tracks(recipe.Tracks.size());
    double needed = recipe.SeamlessLoop ? barsSeconds : 0.0;
    double voiceSeconds = 0.0;
    double notes = 0.0;
    for (std::size_t t = 0; t < recipe.Tracks.size(); ++t) {
        const SynthTrack& track = recipe.Tracks[t];
        const std::string at = "tracks[" + std::to_string(t) + "].";
        CheckVoice(track, at);
        if (!(track.Step > 0.0f) || !(track.Gate > 0.0f && track.Gate <= 4.0f)) {
            throw SynthRecipeError(at + "step", "step and gate must be above 0 (gate at most 4)");
        }
        try {
            tracks[t].notes = ParseNotes(track.Notes, tracks[t].lengthInSteps);
        } catch (const std::invalid_argument& e) {
            throw SynthRecipeError(at + "notes", e.what());
        }
        const double lineBeats = tracks[t].lengthInSteps * track.Step;
        if (lineBeats > recipe.Bars * recipe.BeatsPerBar + 1e-6) {
            throw SynthRecipeError(at + "notes", "the line lasts " + std::to_string(lineBeats) +
                                                     " beats, longer than the bars");
        }
        if (!recipe.SeamlessLoop) {
            needed = std::max(needed, barsSeconds + track.Release);
        }
        if (tracks[t].notes.empty() || tracks[t].lengthInSteps <= 0.0f) {
            continue;
        }
        const double repeats = std::ceil(recipe.Bars * recipe.BeatsPerBar / lineBeats);
        notes += repeats * static_cast<double>(tracks[t].notes.size());
        if (!(notes <= kMaxNotes)) {
            throw SynthRecipeError(at + "step", "the tracks play more than " +
                                                    std::to_string(static_cast<long>(kMaxNotes)) +
                                                    " notes: the step is too small");
        }
        for (const Note& note : tracks[t].notes) {
            voiceSeconds += repeats * (note.steps * track.Step * secondsPerBeat * track.Gate + track.Release);
        }
    }
    for (std::size_t l = 0; l < recipe.Layers.size(); ++l) {
        const SynthLayer& layer = recipe.Layers[l];
        const std::string at = "layers[" + std::to_string(l) + "].";
        CheckVoice(layer, at);
        if (!(layer.Start >= 0.0f && layer.Start <= kMaxSeconds) || !(layer.Length > 0.0f) ||
            layer.Length > kMaxSeconds) {
            throw SynthRecipeError(at + "length",
                                   "start must be 0 to 60 seconds and length above 0 up to 60");
        }
        needed = std::max(needed, static_cast<double>(layer.Start + layer.Length + layer.Release));
        voiceSeconds += layer.Length + layer.Release;
    }
    if (voiceSeconds > kMaxVoiceSeconds) {
        throw SynthRecipeError(recipe.Tracks.empty() ? "layers" : "tracks",
                               "the notes and layers add up to " + std::to_string(std::lround(voiceSeconds)) +
                                   " seconds of sound, more than " +
                                   std::to_string(std::lround(kMaxVoiceSeconds)) +
                                   ": shorten the releases or the notes");
    }
    const double seconds = recipe.Length > 0.0f ? recipe.Length : needed;
    if (seconds > kMaxSeconds) {
        throw SynthRecipeError("length", "the sound would last more than 60 seconds");
    }
    const auto frames = static_cast<std::size_t>(std::llround(seconds * sampleRate));
    if (frames == 0) {
        throw SynthRecipeError("layers", "the recipe makes no sound: give it layers, or tracks and bars");
    }

    std::vector<float> samples(frames, 0.0f);
    const bool wrap = recipe.SeamlessLoop;
    Noise noise(static_cast<std::uint32_t>(recipe.Seed) * 2654435761u);

    for (const SynthLayer& layer : recipe.Layers) {
        RenderVoice(layer, layer.Frequency, layer.Length, layer.Start * sampleRate, sampleRate, noise, wrap,
                    samples);
    }
    const double samplesPerBeat = secondsPerBeat * sampleRate;
    const double totalBeats = recipe.Bars * recipe.BeatsPerBar;
    for (std::size_t t = 0; t < recipe.Tracks.size(); ++t) {
        const SynthTrack& track = recipe.Tracks[t];
        const PlacedTrack& placed = tracks[t];
        if (placed.notes.empty() || placed.lengthInSteps <= 0.0f) {
            continue;
        }
        const double lineBeats = placed.lengthInSteps * track.Step;
        for (double lineStart = 0.0; lineStart + 1e-9 < totalBeats; lineStart += lineBeats) {
            for (const Note& note : placed.notes) {
                const double beat = lineStart + note.startStep * track.Step;
                if (beat + 1e-9 >= totalBeats) {
                    break;
                }
                const double frequency = note.hit ? track.Frequency * std::exp2(track.Transpose / 12.0)
                                                  : NoteFrequency(note.semitonesFromA4 + track.Transpose);
                const double gate = note.steps * track.Step * secondsPerBeat * track.Gate;
                RenderVoice(track, frequency, gate, beat * samplesPerBeat, sampleRate, noise, wrap, samples);
            }
        }
    }

    ApplyEcho(recipe, samples);

    if (recipe.Peak > 0.0f) {
        float loudest = 0.0f;
        for (float s : samples) {
            loudest = std::max(loudest, std::abs(s));
        }
        if (loudest > 0.0f) {
            const float scale = recipe.Peak / loudest;
            for (float& s : samples) {
                s *= scale;
            }
        }
    }
    for (float& s : samples) {
        s = std::clamp(s, -1.0f, 1.0f);
    }
    return samples;
}

} // namespace engine
