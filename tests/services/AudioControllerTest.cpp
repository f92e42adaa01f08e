// The audio controller over a loopback device: the volume curve and the
// mixer, music from start-up, the two rules that drop an effect, what the
// listener hears, and players that find their way back to the pool on real
// time. The fixture (tests/fixtures/pools/sound) has one AudioSource player to
// start with, a 0.3 s beep for all its effects (three starts of it may
// overlap) and a looping hum for music:
//   ButtonClick        plain
//   CoinCollected      pitch 0.5, so it sounds twice as long as its clip
//   GameOver           AllowOnlyOneSource
//   StartingLightBlip  AllowRepeating

#include "engine/audio/AudioTestSupport.h"
#include "support/DataFolderTest.h"

#include "flow/AssetController.h"
#include "save/SaveGameController.h"
#include "services/AudioAsset.h"
#include "services/AudioController.h"
#include "services/PoolCollection.h"
#include "services/PoolController.h"
#include "services/SoundEffect.h"

#include "engine/Core.h"
#include "engine/Reflect.h"
#include "engine/audio/Audio.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

using namespace engine;
using game::AudioController;
using game::SoundEffect;
using Effect = AudioController::SoundEffectType;

namespace {

// The beep's length at pitch 1. A player at pitch 0.5 needs twice this, 0.6 s, before its sound is
// over.
constexpr float kClipSeconds = 0.3f;

// Both pointers stay null until a test calls Load or opens a device and loads a scene itself. The
// controller belongs to the loaded scene, so each test starts by choosing how the loopback clock
// runs and then works through `audio`.
class AudioControllerTest : public testsupport::DataFolderTest {
protected:
    AudioController* audio = nullptr;
    AudioMixer* mixer = nullptr;

    void SetUp() override {
        DataFolderTest::SetUp();
        // The root has to be in place before a scene loads, because scenes and files such as
        // config/AudioAsset.json are looked up beneath it.
        Assets::SetRoot(std::filesystem::path(TEST_FIXTURES) / "pools" / "sound");
    }
    void TearDown() override {
        // Runs even when a test stopped at a failed ASSERT, so the next test can open its own
        // device with its own clock.
        AudioDevice::Close();
        DataFolderTest::TearDown();
    }

    // Manual: nothing is mixed until the test renders it. EngineFrames: each
    // frame mixes its own duration, as in a headless run of the game.
    void Load(LoopbackClock clock) {
        // The device opens before the scene because the music starts during the load: a test finds
        // it playing before the first frame.
        ASSERT_TRUE(AudioDevice::OpenLoopback(clock, audiotest::kRate));
        SceneManager::LoadSceneNow("AudioGame");
        audio = AudioController::Instance();
        ASSERT_NE(audio, nullptr);
        mixer = audio->AudioMixer();
        ASSERT_NE(mixer, nullptr);
    }

    // A player is back only when it is both inactive and under the container. One in use is active
    // and hangs under the controller. The null check must precede the read of the parent's name.
    static bool InPool(const SoundEffect& player) {
        const Transform* parent = player.GetTransform().Parent();
        return !player.Object().ActiveSelf() && parent != nullptr &&
               parent->Object().Name() == "AudioSource Container";
    }
    // Render counts frames but returns two samples for each, left and right, so 1024 frames are
    // written as 1024 * 2 samples here.
    static double Rms(int frames) { return audiotest::Rms(AudioDevice::Render(frames), 1024 * 2); }
};

// The curve is steeper than plain amplitude: 20 * log10(0.5) would be about -6 dB, but half volume
// has to give -16.3666 dB. Full volume is 0 dB and -80 dB is the floor.
TEST_F(AudioControllerTest, VolumeCurveInDecibels) {
    // NaN makes every ordered comparison false, so a check like volume <= 0 lets it through. Its
    // row holds it to the same floor as zero and negative volumes.
    const std::vector<std::pair<float, float>> cases = {
        {1.0f, 0.0f},
        {0.5f, -16.3666f},
        {0.0f, -80.0f},
        {-0.5f, -80.0f},
        {std::numeric_limits<float>::quiet_NaN(), -80.0f},
    };
    for (const auto& [volume, decibels] : cases) {
        EXPECT_NEAR(AudioController::VolumeToDecibels(volume), decibels, 1e-3f) << "volume " << volume;
    }

    Load(LoopbackClock::Manual);
    // No frame runs between these setters and the reads below, so a new volume must reach the
    // mixer's parameters at once.
    audio->SetSoundEffectsVolume(0.0f);
    audio->SetBackgroundMusicVolume(1.0f);
    EXPECT_EQ(mixer->GetFloat("SFXControllerVolume"), -80.0f) << "silence, not minus infinity";
    EXPECT_EQ(mixer->GetFloat("BGMControllerVolume"), 0.0f);
    // The effects are already at -80 dB, so only the music's parameter can show that StopAudio did
    // something.
    audio->StopAudio();
    EXPECT_EQ(mixer->GetFloat("BGMControllerVolume"), -80.0f);

    // Back to what the player chose in the options.
    game::SaveGameData& save = game::SaveGameController::Instance()->SaveGameData();
    // Changing the save data in memory is enough; nothing is written to disk first. Both
    // parameters stand at -80 dB now, so each check below sees a real change.
    save.BackgroundMusicVolume = 0.5f;
    save.SoundEffectsVolume = 1.0f;
    audio->SetAudioToNormalValue();
    EXPECT_NEAR(*mixer->GetFloat("BGMControllerVolume"), -16.3666f, 1e-3f);
    EXPECT_EQ(mixer->GetFloat("SFXControllerVolume"), 0.0f);
}

TEST_F(AudioControllerTest, MusicLoopsFromStartUpAndIsStartedAgainWhenStopped) {
    Load(LoopbackClock::Manual);
    const AudioSource* music = audio->BackgroundMusicAudioSource();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(&music->Object(), &audio->Object()) << "on the listener's object";
    EXPECT_NE(audio->GetComponent<AudioListener>(), nullptr);
    EXPECT_TRUE(music->Loop());
    EXPECT_TRUE(music->IgnoreListenerVolume());
    // This is the source's own volume, separate from the mixer's BGMControllerVolume that the
    // options change.
    EXPECT_FLOAT_EQ(music->Volume(), 0.5f);
    EXPECT_EQ(music->OutputAudioMixerGroupName(), "BGM");
    EXPECT_TRUE(audio->IsBackgroundMusicPlaying());
    // IsPlaying reports only a state; the rendered level shows that the hum reaches the output.
    EXPECT_GT(Rms(4096), 0.05);

    audio->StopBackgroundMusic();
    EXPECT_FALSE(audio->IsBackgroundMusicPlaying());
    // One frame is enough for the controller to start the music again, so StopBackgroundMusic
    // holds only until the next frame. Lasting silence needs the volume instead.
    Frames(1);
    EXPECT_TRUE(audio->IsBackgroundMusicPlaying());
}

TEST_F(AudioControllerTest, MusicWaitsForTheFirstFrameWhenTheAssetsComeLaterInTheScene) {
    ASSERT_TRUE(AudioDevice::OpenLoopback(LoopbackClock::Manual, audiotest::kRate));
    // Load would bring in the other scene, so the device and scene are opened by hand and `mixer`
    // stays null in this test.
    SceneManager::LoadSceneNow("AudioLateAssets");
    audio = AudioController::Instance();
    ASSERT_NE(audio, nullptr);
    EXPECT_FALSE(audio->IsBackgroundMusicPlaying());
    // Capturing starts after the load, so the count covers just the frame in which the music
    // starts.
    testsupport::LogCapture log;
    Frames(1);
    EXPECT_TRUE(audio->IsBackgroundMusicPlaying());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AudioControllerTest, NoEffectPlaysWithinAHundredthOfASecondOfASceneLoad) {
    Load(LoopbackClock::Manual);
    // Effects are dropped below 0.01 s of scene age. A frame lasts 1/60 s, about 0.0167 s, which
    // is why a single Frames(1) opens the way here and in the other tests.
    ASSERT_LT(audio->WaitTimeSinceSceneLoad(), 1.0f / 60.0f);
    EXPECT_EQ(audio->PlaySoundEffect(Effect::ButtonClick), nullptr);

    Frames(1);
    SoundEffect* player = audio->PlaySoundEffect(Effect::ButtonClick);
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->Object().ActiveSelf());
    EXPECT_EQ(player->GetTransform().Parent(), &audio->GetTransform());
    EXPECT_TRUE(player->AudioSource()->IsPlaying());
    EXPECT_EQ(player->AudioSource()->OutputAudioMixerGroupName(), "SFX");
}

TEST_F(AudioControllerTest, AnOnlyOneSourceEffectIsDroppedWhileAnyOtherPlays) {
    Load(LoopbackClock::Manual);
    Frames(1);
    SoundEffect* alone = audio->PlaySoundEffect(Effect::GameOver);
    ASSERT_NE(alone, nullptr) << "nothing else plays";
    // Cancel hands the one starting player back, so ButtonClick below reuses it and CoinCollected
    // is the first effect to need a second.
    alone->Cancel();

    ASSERT_NE(audio->PlaySoundEffect(Effect::ButtonClick), nullptr);
    // The flag counts on the effect being started, not on those already sounding: GameOver is
    // refused, yet CoinCollected may join the click.
    EXPECT_EQ(audio->PlaySoundEffect(Effect::GameOver), nullptr);
    SoundEffect* second = audio->PlaySoundEffect(Effect::CoinCollected);
    ASSERT_NE(second, nullptr) << "an effect without the flag plays regardless";
    EXPECT_EQ(second->Object().Name(), "Pool AudioSource (1)") << "the pool grew for it";
}

TEST_F(AudioControllerTest, OneSoundStartsAtMostItsLimitWithinTheWindow) {
    Load(LoopbackClock::Manual);
    Frames(1);
    ASSERT_EQ(audio->SameSoundLimit(), 3);
    // No frame passes between these starts, so all three fall in the same window and use up the
    // limit.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(audio->PlaySoundEffect(Effect::ButtonClick), nullptr) << i;
    }
    // Starts are counted by clip, not by effect. CoinCollected shares the beep, so it would be the
    // fourth start.
    EXPECT_EQ(audio->PlaySoundEffect(Effect::CoinCollected), nullptr) << "another effect, the same clip";

    const auto* table = Assets::Load<game::AudioAsset>("config/AudioAsset.json");
    // A copy, so that swapping the clip leaves the loaded table as it was.
    game::SoundEffectData other = *table->SoundEffectDictionary.Find(Effect::ButtonClick);
    other.AudioClip = table->BackgroundMusicData.AudioClip;
    EXPECT_NE(audio->PlayOneShotSoundEffect(other), nullptr) << "another clip has starts of its own";

    // Four frames are about 67 ms, while three would land right on 50 ms. The first three beeps
    // have not been rendered at all, so the limit counts recent starts, not players in use.
    Frames(4); // past the window's 50 ms
    EXPECT_NE(audio->PlaySoundEffect(Effect::ButtonClick), nullptr);
}

TEST_F(AudioControllerTest, AnEffectIsHeardAtZeroDecibelsAndSilentAtMinusEighty) {
    Load(LoopbackClock::Manual);
    audio->SetBackgroundMusicVolume(0.0f);
    Frames(1); // lets the gains settle and the scene age past the first hundredth
    // Exactly zero is asked for: a plain -80 dB gain would be 0.0001 and still leave a trace of
    // the hum.
    EXPECT_EQ(Rms(4096), 0.0) << "the music is silenced";

    ASSERT_NE(audio->PlaySoundEffect(Effect::ButtonClick), nullptr);
    EXPECT_GT(Rms(4096), 0.1);

    audio->SetSoundEffectsVolume(0.0f);
    Frames(1);
    // This block is rendered and thrown away so that the change from the old gain is not measured.
    AudioDevice::Render(1024);
    EXPECT_EQ(audiotest::Rms(AudioDevice::Render(2048)), 0.0);
}

TEST_F(AudioControllerTest, PlayersReturnToThePoolAfterTheirClipOnRealTimeWhilePaused) {
    struct Case {
        Effect effect;
        float soundingSeconds; // the clip's length over its pitch
    };
    for (const Case c :
         {Case{Effect::ButtonClick, kClipSeconds}, Case{Effect::CoinCollected, 2 * kClipSeconds}}) {
        SCOPED_TRACE(engine::EnumName(c.effect));
        Load(LoopbackClock::EngineFrames);
        Frames(1);
        // Game time stands still from here, so a player that waited on scaled time would never
        // come back.
        Time::SetTimeScale(0.0f);
        SoundEffect* player = audio->PlaySoundEffect(c.effect);
        ASSERT_NE(player, nullptr);
        const double start = Time::RealTimeSinceStartup();
        // The 2 s bound ends the loop if the player never returns; the InPool check below then
        // fails instead of the test hanging.
        while (!InPool(*player) && Time::RealTimeSinceStartup() - start < 2.0) {
            Frames(1);
        }
        const double back = Time::RealTimeSinceStartup() - start;
        EXPECT_TRUE(InPool(*player));
        // Not before the sound is over, and at most one poll (0.1 s) and a
        // frame's mixing late.
        EXPECT_GE(back, c.soundingSeconds);
        // For ButtonClick this allows 0.3 to about 0.433 s, for CoinCollected 0.6 to about 0.733
        // s.
        EXPECT_LE(back, c.soundingSeconds + SoundEffect::kPollSeconds + 2.0 / 60.0);
        EXPECT_FALSE(player->IsWaiting());
        Time::SetTimeScale(1.0f);
        // The controller outlives scene loads, so only a reset gives the next case a fresh one.
        // `player` must not be used after it, and the asset root is set again before the next
        // Load.
        Engine::Reset();
        Assets::SetRoot(std::filesystem::path(TEST_FIXTURES) / "pools" / "sound");
    }
}

TEST_F(AudioControllerTest, ARepeatingPlayerStaysOutUntilCancelled) {
    Load(LoopbackClock::EngineFrames);
    Frames(1);
    SoundEffect* player = audio->PlaySoundEffect(Effect::StartingLightBlip);
    ASSERT_NE(player, nullptr);
    // Sixty frames are one second, more than three times the clip. The sound is over, yet the
    // player stays out so its holder can start it again.
    Frames(60);
    EXPECT_FALSE(InPool(*player));
    EXPECT_FALSE(player->AudioSource()->IsPlaying());

    player->Play();
    EXPECT_TRUE(player->AudioSource()->IsPlaying());
    // Cancel works in the middle of a sound: it stops the source, ends the wait and returns the
    // player in one call, without a frame.
    player->Cancel();
    EXPECT_TRUE(InPool(*player));
    EXPECT_FALSE(player->AudioSource()->IsPlaying());
    EXPECT_FALSE(player->IsWaiting());

    // The state machine's return of every default object silences it as well.
    player = audio->PlaySoundEffect(Effect::StartingLightBlip);
    ASSERT_NE(player, nullptr);
    game::PoolController::Instance()->ReturnAllDefaultPooledObjects();
    EXPECT_TRUE(InPool(*player));
    EXPECT_FALSE(player->AudioSource()->IsPlaying());
    EXPECT_FALSE(player->IsWaiting());
}

TEST_F(AudioControllerTest, AnEffectMissingFromTheTableIsLoggedAndNotPlayed) {
    Load(LoopbackClock::Manual);
    Frames(1);
    testsupport::LogCapture log;
    // A dropped effect gives null too, so the log line is what tells a missing entry apart. The
    // frame above keeps the scene-age rule from answering first.
    EXPECT_EQ(audio->PlaySoundEffect(Effect::BotSpawn), nullptr);
    EXPECT_TRUE(log.Contains("AudioController: the audio asset has no sound effect BotSpawn"));
}

// The game's own sound table and its pool of players.
class GameAudioDataTest : public testsupport::EngineTest {};

TEST_F(GameAudioDataTest, EveryEffectHasAClipThroughAGroupOfTheGameMixer) {
    Assets::SetRoot(GAME_ASSETS);
    const auto* table = Assets::Load<game::AudioAsset>("config/AudioAsset.json");
    const auto* gameMixer = Assets::Load<AudioMixer>("audio/GameAudioMixer.json");
    ASSERT_EQ(table->SoundEffectDictionary.Size(), 16u);
    // With the size fixed at 16, finding each value from 0 to 15 leaves no room for a gap or a
    // stray entry. A new effect needs both numbers raised.
    for (int value = 0; value < 16; ++value) {
        const auto effect = static_cast<Effect>(value);
        SCOPED_TRACE(engine::EnumName(effect));
        const game::SoundEffectData* data = table->SoundEffectDictionary.Find(effect);
        ASSERT_NE(data, nullptr);
        ASSERT_TRUE(data->AudioClip);
        EXPECT_GT(data->AudioClip->Length(), 0.0f);
        // Equal ends are allowed and give a fixed pitch.
        EXPECT_LE(data->PitchRange.x, data->PitchRange.y);
        const AudioMixerGroup* group = gameMixer->FindGroup(data->AudioMixerGroup);
        ASSERT_NE(group, nullptr);
        // An effect may go through any group, as long as that group's level follows the effects
        // volume.
        EXPECT_EQ(group->ExposedVolume(), "SFXControllerVolume");
    }
    const game::BackgroundMusicData& music = table->BackgroundMusicData;
    ASSERT_TRUE(music.AudioClip);
    ASSERT_NE(gameMixer->FindGroup(music.AudioMixerGroup), nullptr);
    EXPECT_EQ(gameMixer->FindGroup(music.AudioMixerGroup)->ExposedVolume(), "BGMControllerVolume");

    const game::PooledDefaultData* players = game::PoolCollection::Instance().PooledDefaultDictionary.Find(
        game::PoolType::DefaultType::AudioSource);
    ASSERT_NE(players, nullptr);
    EXPECT_TRUE(players->CanGrow);
    const SceneObject* player = players->ObjectTemplate.Get();
    ASSERT_NE(player->GetComponent<SoundEffect>(), nullptr);
    ASSERT_NE(player->GetComponent<AudioSource>(), nullptr);
    EXPECT_FALSE(player->GetComponent<AudioSource>()->PlayOnAwake());
}

} // namespace

// The controller stays across scene loads; loading its scene again brings a
// second one that must stand aside quietly, leaving the first one's music.
TEST_F(AudioControllerTest, LoadingTheSceneAgainKeepsTheFirstControllerAndItsMusic) {
    Load(LoopbackClock::Manual);
    const AudioSource* music = audio->BackgroundMusicAudioSource();
    testsupport::LogCapture log;
    SceneManager::LoadSceneNow("AudioGame");
    // Gives the second controller frames in which it could wrongly take over or report an error.
    Frames(2);
    EXPECT_EQ(AudioController::Instance(), audio);
    EXPECT_EQ(audio->BackgroundMusicAudioSource(), music);
    EXPECT_TRUE(audio->IsBackgroundMusicPlaying());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}
