#pragma once
// The data of a sound recipe: how a SynthClip is synthesised when it loads.
// A recipe mixes layers (single sounds placed in time) and tracks (a voice
// playing a line of notes over a number of bars at a tempo). A recipe marked
// "seamlessLoop" folds every tail past its end back onto its start, so the
// clip loops without a seam.
//
// Notes are written as text, one token per step: a note name with octave
// ("C4", "F#3", "Bb2"), "x" for a hit at the voice's own frequency, or "." for
// a rest; ":n" lasts n steps ("C4:2"); "|" marks bars for the reader only.
// A line shorter than the bars repeats until they are filled.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

template <class T> class FieldListBuilder;

enum class SynthWave { Sine, Square, Triangle, Saw, Noise };
enum class SynthFilter { None, LowPass, HighPass, BandPass };

// How one sound is made: an oscillator (optionally frequency-modulated), a
// pitch sweep and vibrato, an attack-decay-sustain-release envelope and a
// resonant filter whose cutoff may sweep. Sweeps run over the whole sound.
struct SynthVoice {
    SynthWave Wave = SynthWave::Sine;
    float Frequency = 440.0f; // Hz; for noise, how often a new value is drawn (0: every sample)
    float Sweep = 0.0f;       // semitones of pitch change over the sound
    float Duty = 0.5f;        // square waves: the part of the cycle that is high
    float Volume = 1.0f;
    float Attack = 0.002f;     // seconds
    float Decay = 0.1f;        // seconds to fall most of the way to the sustain level
    float Sustain = 0.7f;      // 0..1
    float Release = 0.05f;     // seconds after the gate closes
    float VibratoRate = 0.0f;  // Hz
    float VibratoDepth = 0.0f; // semitones
    float FmRatio = 0.0f;      // modulator frequency as a multiple of the pitch
    float FmDepth = 0.0f;      // modulation index: the carrier's peak phase swing in radians
    SynthFilter Filter = SynthFilter::None;
    float Cutoff = 2000.0f; // Hz
    float CutoffEnd = 0.0f; // Hz at the end of the sound (0: no sweep)
    float Resonance = 0.0f; // 0..0.95

    template <class R> static void DescribeVoiceFields(FieldListBuilder<R>& fields);
};

// A single sound at a place in the clip.
struct SynthLayer : SynthVoice {
    float Start = 0.0f;  // seconds
    float Length = 0.1f; // seconds the gate stays open (the release follows)

    static void Describe(FieldListBuilder<SynthLayer>& fields);
};

// A voice playing a line of notes.
struct SynthTrack : SynthVoice {
    std::string Notes;
    float Step = 0.5f;      // beats per step
    float Gate = 0.8f;      // part of each note's steps the gate stays open
    float Transpose = 0.0f; // semitones

    static void Describe(FieldListBuilder<SynthTrack>& fields);
};

struct SynthRecipe {
    int SampleRate = 44100;
    float Length = 0.0f; // seconds; 0: as long as its layers and bars need
    float Peak = 0.8f;   // the loudest sample is scaled to this (0: left as mixed)
    bool SeamlessLoop = false;
    int Seed = 1; // noise is the same on every load
    std::vector<SynthLayer> Layers;
    float Tempo = 120.0f; // beats per minute
    int BeatsPerBar = 4;
    int Bars = 0;
    std::vector<SynthTrack> Tracks;
    float EchoDelay = 0.0f; // seconds; 0: no echo
    float EchoFeedback = 0.3f;
    float EchoMix = 0.0f;

    template <class R> static void DescribeRecipeFields(FieldListBuilder<R>& fields);
};

} // namespace engine
