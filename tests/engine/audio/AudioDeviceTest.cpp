// The output device: exact loopback rendering, and silence without a device.

#include "AudioTestSupport.h"

using namespace engine;
using audiotest::Tone;

namespace {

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

    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("silent"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AudioDeviceTest, HeadlessRunsOpenAFrameDrivenLoopbackOnFirstUse) {
    ASSERT_TRUE(Engine::Headless());
    AudioDevice::Close();
    auto tone = Tone(0.05f);
    auto* source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    source->PlayOneShot(tone.get());
    EXPECT_EQ(AudioDevice::Kind(), AudioDeviceKind::Loopback);
    EXPECT_TRUE(source->IsPlaying());
    Frames(5); // 83 ms of frames play the 50 ms clip to its end
    EXPECT_FALSE(source->IsPlaying());
}

} // namespace
