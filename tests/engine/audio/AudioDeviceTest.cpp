// The output device: exact loopback rendering, the silent device of
// headless runs, and silence without a device.

#include "AudioTestSupport.h"

using namespace engine;
using audiotest::Tone;

namespace {

// Exercises three states of the static output device: a loopback that renders on request, no
// device at all, and a silent device that keeps time without mixing. The device is shared through
// static calls, so the fixture closes it before the engine's own teardown. Sources go through
// ordinary play, pause and stop calls while Frames moves the engine on, and the checks compare
// clip lengths with 1/60 s frames.
class AudioDeviceTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        AudioDevice::Close();
        EngineTest::TearDown();
    }
};

TEST_F(AudioDeviceTest, LoopbackRendersExactlyWhatIsAsked) {
    ASSERT_TRUE(AudioDevice::OpenLoopback(LoopbackClock::Manual, 48000));
    EXPECT_EQ(AudioDevice::Kind(), AudioDeviceKind::Loopback);
    EXPECT_FALSE(AudioDevice::IsSilent());
    EXPECT_EQ(AudioDevice::Frequency(), 48000);
    // Sizes count floats, not frames: 1000 stereo frames give 2000 interleaved samples.
    EXPECT_EQ(AudioDevice::Render(1000).size(), 2000u);
    EXPECT_EQ(audiotest::Rms(AudioDevice::Render(1000)), 0.0) << "nothing plays yet";
    EXPECT_TRUE(AudioDevice::ResetOutput(64)) << "a loopback has no output buffer to shrink";
}

TEST_F(AudioDeviceTest, MissingDeviceRunsSilentWithOneWarning) {
    testsupport::LogCapture log;
    EXPECT_FALSE(AudioDevice::OpenOutput("Bolt Brawl test: no such output"));
    EXPECT_TRUE(AudioDevice::IsSilent());
    EXPECT_EQ(AudioDevice::Kind(), AudioDeviceKind::None);

    auto tone = Tone(0.5f);
    auto* source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(tone.get());
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(tone.get(), 2.0f);
    source->SetVolume(0.5f);
    source->SetPitch(1.5f);
    source->SetTime(0.25f);
    source->Pause();
    source->UnPause();
    Frames(3);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->VoiceCount(), 0);
    EXPECT_FALSE(AudioDevice::ResetOutput(64));
    EXPECT_TRUE(AudioDevice::Render(256).empty());
    EXPECT_EQ(AudioDevice::Frequency(), 0);
    source->Stop();
    Engine::Reset();

    // Counted after the reset, so neither the source calls above nor the reset may add a second
    // warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("silent"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AudioDeviceTest, HeadlessRunsKeepTheTimeOfSoundsWithoutMixing) {
    ASSERT_TRUE(Engine::Headless());
    AudioDevice::Close();
    auto tone = Tone(0.1f); // six frames of 1/60 s
    auto* source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    source->PlayOneShot(tone.get());
    EXPECT_EQ(AudioDevice::Kind(), AudioDeviceKind::Silent);
    EXPECT_TRUE(AudioDevice::IsSilent());
    EXPECT_TRUE(AudioDevice::Render(256).empty());
    EXPECT_TRUE(source->IsPlaying());
    // Five frames are 0.083 s, inside the 0.1 s clip; two more make 0.117 s, past its end.
    Frames(5);
    EXPECT_TRUE(source->IsPlaying());
    Frames(2);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->VoiceCount(), 0);

    // A higher pitch ends sooner.
    source->SetPitch(2.0f);
    source->PlayOneShot(tone.get());
    // At double pitch the clip lasts 0.05 s, or three frames: two fall short and four are past it.
    Frames(2);
    EXPECT_TRUE(source->IsPlaying());
    Frames(2);
    EXPECT_FALSE(source->IsPlaying());

    // A paused sound keeps its place; the clock resumes with it.
    source->SetPitch(1.0f);
    source->SetClip(tone.get());
    source->Play();
    Frames(3);
    EXPECT_NEAR(source->Time(), 0.05f, 1e-3f);
    source->Pause();
    // Ten frames are 0.167 s, longer than the clip, so a clock that ran on through the pause would
    // have ended the sound. The paused voice stays held, hence a count of 1.
    Frames(10);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->VoiceCount(), 1);
    source->UnPause();
    Frames(2);
    EXPECT_TRUE(source->IsPlaying());
    Frames(2);
    EXPECT_FALSE(source->IsPlaying());

    // A loop never ends by itself.
    source->SetLoop(true);
    source->Play();
    // Half a second is five passes of the clip, so the reported time has to wrap.
    Frames(30);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_LT(source->Time(), 0.1f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->VoiceCount(), 0);
}

} // namespace
