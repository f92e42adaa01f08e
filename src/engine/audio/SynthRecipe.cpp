/*
 * Ties the field names used in recipe data to the members of the recipe structs, and the enum
 * names to their values. Layers and tracks both take in the shared voice fields first and then add
 * their own, so a voice is written flat inside either one. Values are not range-checked here;
 * Synthesizer::Render does that when the clip loads.
 */
#include "SynthRecipe.h"

#include "SynthClip.h"

#include "engine/Reflect.h"

namespace engine {

// R is the struct being described, while the members belong to its base SynthVoice, so one list
// serves both layers and tracks.
template <class R> void SynthVoice::DescribeVoiceFields(FieldListBuilder<R>& fields) {
    // A new wave needs a name here and a case in Oscillator, which otherwise gives silence for it.
    DescribeEnum<SynthWave>({{SynthWave::Sine, "Sine"},
                             {SynthWave::Square, "Square"},
                             {SynthWave::Triangle, "Triangle"},
                             {SynthWave::Saw, "Saw"},
                             {SynthWave::Noise, "Noise"}});
    // A filter without a case in Filter::Process passes the sound through unchanged.
    DescribeEnum<SynthFilter>({{SynthFilter::None, "None"},
                               {SynthFilter::LowPass, "LowPass"},
                               {SynthFilter::HighPass, "HighPass"},
                               {SynthFilter::BandPass, "BandPass"}});
    fields.Field("wave", &SynthVoice::Wave)
        .Field("frequency", &SynthVoice::Frequency)
        .Field("sweep", &SynthVoice::Sweep)
        .Field("duty", &SynthVoice::Duty)
        .Field("volume", &SynthVoice::Volume)
        .Field("attack", &SynthVoice::Attack)
        .Field("decay", &SynthVoice::Decay)
        .Field("sustain", &SynthVoice::Sustain)
        .Field("release", &SynthVoice::Release)
        .Field("vibratoRate", &SynthVoice::VibratoRate)
        .Field("vibratoDepth", &SynthVoice::VibratoDepth)
        .Field("fmRatio", &SynthVoice::FmRatio)
        .Field("fmDepth", &SynthVoice::FmDepth)
        .Field("filter", &SynthVoice::Filter)
        .Field("cutoff", &SynthVoice::Cutoff)
        .Field("cutoffEnd", &SynthVoice::CutoffEnd)
        .Field("resonance", &SynthVoice::Resonance);
}

void SynthLayer::Describe(FieldListBuilder<SynthLayer>& fields) {
    DescribeVoiceFields(fields);
    fields.Field("start", &SynthLayer::Start).Field("length", &SynthLayer::Length);
}

void SynthTrack::Describe(FieldListBuilder<SynthTrack>& fields) {
    DescribeVoiceFields(fields);
    // Step is in beats: at 120 beats per minute and a step of 0.5, "C4:2" takes 0.5 s, and a gate
    // of 0.8 holds it open for 0.4 s.
    fields.Field("notes", &SynthTrack::Notes)
        .Field("step", &SynthTrack::Step)
        .Field("gate", &SynthTrack::Gate)
        .Field("transpose", &SynthTrack::Transpose);
}

template <class R> void SynthRecipe::DescribeRecipeFields(FieldListBuilder<R>& fields) {
    fields.Field("sampleRate", &SynthRecipe::SampleRate)
        .Field("length", &SynthRecipe::Length)
        .Field("peak", &SynthRecipe::Peak)
        .Field("seamlessLoop", &SynthRecipe::SeamlessLoop)
        .Field("seed", &SynthRecipe::Seed)
        .Field("layers", &SynthRecipe::Layers)
        .Field("tempo", &SynthRecipe::Tempo)
        .Field("beatsPerBar", &SynthRecipe::BeatsPerBar)
        .Field("bars", &SynthRecipe::Bars)
        .Field("tracks", &SynthRecipe::Tracks)
        .Field("echoDelay", &SynthRecipe::EchoDelay)
        .Field("echoFeedback", &SynthRecipe::EchoFeedback)
        .Field("echoMix", &SynthRecipe::EchoMix);
}

// The template's body is only visible in this file, while SynthClip.cpp calls it, so linking needs
// this instantiation. Another type that carries recipe fields needs a line of its own.
template void SynthRecipe::DescribeRecipeFields<SynthClip>(FieldListBuilder<SynthClip>&);

} // namespace engine
