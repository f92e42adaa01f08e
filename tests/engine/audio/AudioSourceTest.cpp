// Playback through the loopback device: what the listener would hear.

#include "AudioTestSupport.h"

#include "engine/audio/internal/AudioBackend.h"

#include <algorithm>
#include <string>

using namespace engine;
using audiotest::AudioTest;
using audiotest::DataFolder;
using audiotest::Tone;

namespace {

// Plays sources into a manual loopback device and judges them by the rendered samples as well as
// by their reported state. Render moves the sound on and returns what was mixed, while Frames runs
// engine updates such as applying new mixer gains, so many tests need both, in that order or the
// reverse. Levels are compared as ratios or peaks, and some frames are often rendered and dropped
// first so that ramps and fades do not blur the result. The fixture loads a mixer before each
// test, which lets sources find their group by name.
class AudioSourceTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        Assets::SetRoot(DataFolder());
        mixer = Assets::Load<AudioMixer>("Mixer.json");
    }
    AudioMixer* mixer = nullptr;
};

TEST_F(AudioSourceTest, RoutedEffectIsAudibleAndFollowsTheMixerInDecibels) {
    auto tone = Tone(1.0f);
    AudioSource* source = NewSource();
    source->SetClip(tone.get());
    source->SetOutputAudioMixerGroupName("SFX");
    // Master sits at -6.02 dB: half of the unrouted level.
    source->Play();
    const double routed = RenderedRms(4096);
    EXPECT_GT(routed, 0.05);

    source->SetOutputAudioMixerGroupName("");
    source->Play();
    // The first level had Master's factor of 0.5 in it and this one does not, so the ratio is 1 /
    // 0.5 = 2.
    EXPECT_NEAR(RenderedRms(4096) / routed, 2.0, 0.01);

    source->SetOutputAudioMixerGroupName("SFX");
    mixer->SetFloat("SFXControllerVolume", -80.0f);
    Frames(1); // the audio system applies the new gain
    // Rendered only to let the ramp to the new gain run out. The next call skips nothing and
    // expects exact zero, so a remainder of the ramp would fail it.
    RenderedRms(2048);
    EXPECT_EQ(RenderedRms(4096, 0), 0.0);
    EXPECT_TRUE(source->IsPlaying()) << "silence by the mixer does not stop the source";

    mixer->SetFloat("SFXControllerVolume", -6.0206f);
    source->SetVolume(0.5f);
    Frames(1);
    RenderedRms(2048);
    // Group gain 0.5 times source volume 0.5 is 0.25. Master's share is in both levels and cancels
    // out.
    EXPECT_NEAR(RenderedRms(4096, 0) / routed, 0.25, 0.01);
}

TEST_F(AudioSourceTest, OneShotsOverlapOnOneSourceAndFinish) {
    auto tone = Tone(0.2f);
    AudioSource* source = NewSource();
    source->PlayOneShot(tone.get());
    // The level of one tone, kept as the unit for the sum of three below.
    const double single = RenderedRms(2048);
    Frames(1);

    source->PlayOneShot(tone.get());
    source->PlayOneShot(tone.get(), 0.5f);
    EXPECT_EQ(source->VoiceCount(), 2 + 1) << "the first one-shot is still sounding";
    EXPECT_TRUE(source->IsPlaying());

    AudioDevice::Render(7000); // 2048 + 7000 frames: past the first one-shot's 8820, not the others'
    Frames(1);
    EXPECT_EQ(source->VoiceCount(), 2);
    source->Stop();
    AudioDevice::Render(256); // its voices fade out
    // All three one-shots start with no rendering between them, so they begin on the same sample
    // and their amplitudes add up. The earlier voices have to be gone by now, or they would be
    // measured too.
    AudioSource* fresh = NewSource("Fresh");
    fresh->PlayOneShot(tone.get());
    fresh->PlayOneShot(tone.get());
    fresh->PlayOneShot(tone.get(), 0.5f);
    // In phase, the three add up: 1 + 1 + 0.5 of one.
    EXPECT_NEAR(RenderedRms(2048) / single, 2.5, 0.02);

    // A quarter of a second is 11025 frames, past the 8820 of the clip.
    AudioDevice::Render(audiotest::kRate / 4);
    Frames(1);
    EXPECT_FALSE(fresh->IsPlaying());
    EXPECT_EQ(fresh->VoiceCount(), 0);
    EXPECT_EQ(source->VoiceCount(), 0);
}

TEST_F(AudioSourceTest, LoopingSourcePlaysOnPausesAndStops) {
    auto tone = Tone(0.1f);
    AudioSource* source = NewSource();
    source->SetClip(tone.get());
    source->SetLoop(true);
    source->Play();
    // Ten steps of 2205 frames are half a second, five passes of the 0.1 s clip. Time must
    // therefore wrap and stay below the clip's length.
    for (int i = 0; i < 10; ++i) {
        AudioDevice::Render(audiotest::kRate / 20);
        Frames(1);
    }
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_GT(RenderedRms(2048), 0.05);
    EXPECT_LT(source->Time(), tone->Length());

    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    const float pausedAt = source->Time();
    // The first 512 frames are left out, as the pause may fade; after them the output is exactly
    // zero. The position must not move although 4096 frames are rendered.
    EXPECT_EQ(RenderedRms(4096, 512), 0.0);
    EXPECT_FLOAT_EQ(source->Time(), pausedAt);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());

    source->Stop();
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->VoiceCount(), 0);
    AudioDevice::Render(2048); // the fade
    EXPECT_EQ(RenderedRms(4096, 0), 0.0);
}

// Looks at both interleaved channels and takes magnitudes, so a negative swing counts as much as a
// positive one. Empty input gives 0.
float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

// A held level shows any step plainly: a voice stopped on a sample drops from
// it to nothing at once.
TEST_F(AudioSourceTest, StoppedAndDisabledSourcesFadeOutWithoutAStep) {
    struct Case {
        const char* how;
        // Seconds the voice holds its level after the source is disabled, before it fades: 0.05 s
        // is 2205 frames.
        float ringOut;
    };
    const Case cases[] = {{"stopped", 0.0f}, {"disabled", 0.0f}, {"disabled, ringing out", 0.05f}};
    auto held = AudioClip::FromSamples(std::vector<float>(audiotest::kRate, 0.5f), 1, audiotest::kRate);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        AudioSource* source = NewSource();
        source->SetClip(held.get());
        // The clip is one constant value, so its loop point adds no step of its own.
        source->SetLoop(true);
        source->SetRingOut(c.ringOut);
        source->Play();
        AudioDevice::Render(1024);
        // The left sample of a single frame, taken after 1024 frames of settling, is the level
        // that the fade is measured against.
        const float level = AudioDevice::Render(1)[0];
        ASSERT_GT(level, 0.2f);
        // Compares text, not pointers. The label picks the action, so renaming this case would
        // turn its stop into a disable.
        if (std::string(c.how) == "stopped") {
            source->Stop();
        } else {
            source->Object().SetActive(false);
        }
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_EQ(source->VoiceCount(), 0) << "the source is free at once";

        // Twelve frames of a headless run, 0.2 s.
        std::vector<float> after;
        for (int frame = 0; frame < 12; ++frame) {
            // 44100 / 60 = 735 frames for each engine frame; twelve give 8820 frames, or 17640
            // floats.
            const std::vector<float> chunk = AudioDevice::Render(735);
            after.insert(after.end(), chunk.begin(), chunk.end());
            Frames(1);
        }
        const auto ringFrames = static_cast<std::size_t>(c.ringOut * audiotest::kRate);
        if (ringFrames > 0) {
            // Index 2 * 2204 = 4408 is the left sample of the last frame that still rings.
            EXPECT_FLOAT_EQ(after[2 * (ringFrames - 1)], level) << "still ringing";
        }
        // Starts with the jump from the last sample before the stop, which the loop below cannot
        // see. The loop advances by two floats and so compares neighbours within the left channel.
        float largestStep = std::abs(after[0] - level);
        for (std::size_t i = 2; i < after.size(); i += 2) {
            largestStep = std::max(largestStep, std::abs(after[i] - after[i - 2]));
        }
        // With each step below a hundredth of the level, the way down to zero has to take more
        // than 100 frames.
        EXPECT_LT(largestStep, level / 100.0f);
        EXPECT_EQ(Peak(std::vector<float>(after.end() - 2000, after.end())), 0.0f) << "silent at the end";
        // The source reports no voices at once, but the backend keeps the fading one until it is
        // done. A voice kept too long would show here.
        EXPECT_EQ(AudioBackend::Get().VoicesInUse(), 0u) << "the faded voice went back";
    }
}

TEST_F(AudioSourceTest, StackedSoundsStayUnderFullScale) {
    auto loud = Tone(0.3f, 440.0f, 1.0f);
    NewSource("Alone")->PlayOneShot(loud.get());
    // Half a second covers the whole 0.3 s tone, so nothing of it is left when the stack starts.
    const float alone = Peak(AudioDevice::Render(audiotest::kRate / 2));
    EXPECT_GT(alone, 0.55f) << "a sound on its own plays at its level";

    for (int i = 0; i < 8; ++i) {
        NewSource()->PlayOneShot(loud.get());
    }
    const float stacked = Peak(AudioDevice::Render(audiotest::kRate / 2));
    // The lone peak is above 0.55, so a plain sum of eight would pass 4.4. The mix has to be held
    // down, but not so far that it falls below 0.85.
    EXPECT_LT(stacked, 0.91f) << "eight in phase would reach " << 8 * alone;
    EXPECT_GT(stacked, 0.85f) << "the stack fills the room it has";

    Frames(1);
    NewSource("Later")->PlayOneShot(loud.get());
    // The stack ended 0.2 s before its render did, which leaves time for the level to recover
    // fully.
    EXPECT_FLOAT_EQ(Peak(AudioDevice::Render(audiotest::kRate / 2)), alone) << "the room is back once they end";
}

TEST_F(AudioSourceTest, PlaysOnAwakeAndStopsWhenDisabled) {
    auto tone = Tone(1.0f);
    SceneObject* object = SceneObject::Create("Jukebox");
    // Added to an inactive object, the source does not start until its clip and loop flag are set.
    // NewSource would not do here, since it turns play on awake off.
    object->SetActive(false);
    auto* source = object->AddComponent<AudioSource>();
    source->SetClip(tone.get());
    source->SetLoop(true);
    object->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());

    object->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    testsupport::LogCapture log;
    source->Play();
    source->PlayOneShot(tone.get());
    EXPECT_FALSE(source->IsPlaying());
    // Both refused calls warn, one warning each.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(AudioSourceTest, PlaybackIgnoresTheTimeScale) {
    // Replaces the manual device from SetUp with one whose clock follows engine frames, so the
    // sound moves on without Render.
    ASSERT_TRUE(AudioDevice::OpenLoopback(LoopbackClock::EngineFrames, audiotest::kRate));
    auto tone = Tone(0.25f);
    AudioSource* source = NewSource();
    // With scaled time standing still, a sound that followed it would never end.
    Time::SetTimeScale(0.0f);
    source->PlayOneShot(tone.get());
    Frames(10);
    EXPECT_TRUE(source->IsPlaying());
    Frames(10); // 20 frames of 1/60 s: past the clip's quarter second
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->VoiceCount(), 0);
}

TEST_F(AudioSourceTest, EngineResetLeavesNothingPlaying) {
    auto tone = Tone(1.0f);
    AudioSource* source = NewSource();
    source->SetClip(tone.get());
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(tone.get());
    // The source pointer is not used again after the reset; only the output is checked.
    Engine::Reset();
    EXPECT_EQ(RenderedRms(4096, 512), 0.0);
}

} // namespace
