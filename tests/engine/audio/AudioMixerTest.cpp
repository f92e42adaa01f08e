// Mixer groups, exposed decibel parameters and the gains they give.

#include "AudioTestSupport.h"

#include <cmath>
#include <limits>

using namespace engine;
using audiotest::DataFolder;

namespace {

// Checks how decibel settings turn into linear gains and how sources find the group they play
// through. A mixer is loaded from JSON, its exposed parameters are set by name, and the gain of a
// group is read back with its parents' gains multiplied in. Group lookup by name goes across the
// loaded mixers, so the order of loading matters. Malformed mixers must fail with the file and
// field at fault.
class AudioMixerTest : public testsupport::EngineTest {};

TEST(AudioMixerGain, DecibelsBecomeExactGains) {
    struct Case {
        float decibels;
        float gain;
    };
    // Gain is 10^(dB / 20), so -20 dB gives 10^-1 = 0.1. The scale is cut off at -80 dB: the
    // formula would give 1e-4 there, but the result has to be 0, while -79.9 dB still follows the
    // curve.
    const Case cases[] = {{0.0f, 1.0f},         {-6.0206f, 0.5f}, {-20.0f, 0.1f}, {20.0f, 10.0f},
                          {-79.9f, 1.0116e-4f}, {-80.0f, 0.0f},   {-120.0f, 0.0f}};
    for (const Case& c : cases) {
        // The tolerance scales with the gain, so the rows that expect 0 allow no error at all.
        EXPECT_NEAR(AudioMixer::DecibelsToGain(c.decibels), c.gain, c.gain * 1e-4f) << c.decibels << " dB";
    }
    EXPECT_EQ(AudioMixer::DecibelsToGain(0.0f), 1.0f);
    EXPECT_EQ(AudioMixer::DecibelsToGain(-80.0f), 0.0f);
    EXPECT_EQ(AudioMixer::DecibelsToGain(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST_F(AudioMixerTest, GameMixerExposesTheControllerVolumes) {
    Assets::SetRoot(GAME_ASSETS);
    auto* mixer = Assets::Load<AudioMixer>("audio/GameAudioMixer.json");
    const AudioMixerGroup* bgm = mixer->FindGroup("BGM");
    const AudioMixerGroup* sfx = mixer->FindGroup("SFX");
    ASSERT_NE(bgm, nullptr);
    ASSERT_NE(sfx, nullptr);
    EXPECT_EQ(bgm->Parent(), mixer->FindGroup("Master"));
    EXPECT_EQ(AudioMixer::FindLoadedGroup("SFX"), sfx);

    EXPECT_EQ(mixer->GetFloat("BGMControllerVolume"), 0.0f);
    EXPECT_TRUE(mixer->SetFloat("BGMControllerVolume", -16.4f));
    EXPECT_EQ(mixer->GetFloat("BGMControllerVolume"), -16.4f);
    // 10^(-16.4 / 20) = 10^-0.82 = 0.15136. The sibling group keeps its gain of 1.
    EXPECT_NEAR(mixer->GroupGain(*bgm), 0.15136f, 1e-4f);
    EXPECT_EQ(mixer->GroupGain(*sfx), 1.0f);
    EXPECT_TRUE(mixer->SetFloat("SFXControllerVolume", -80.0f));
    EXPECT_EQ(mixer->GroupGain(*sfx), 0.0f);
    // Clearing drops the -80 dB override, and the gain goes back from 0 to 1.
    EXPECT_TRUE(mixer->ClearFloat("SFXControllerVolume"));
    EXPECT_EQ(mixer->GroupGain(*sfx), 1.0f);

    // A name the mixer does not expose is refused on writing and gives an empty optional on
    // reading. An infinite level is refused even for an exposed name.
    EXPECT_FALSE(mixer->SetFloat("MasterVolume", -3.0f));
    EXPECT_FALSE(mixer->GetFloat("MasterVolume").has_value());
    EXPECT_FALSE(mixer->SetFloat("BGMControllerVolume", std::numeric_limits<float>::infinity()));
}

TEST_F(AudioMixerTest, ParentGroupsMultiplyTheirGains) {
    Assets::SetRoot(DataFolder());
    auto* mixer = Assets::Load<AudioMixer>("Mixer.json");
    const AudioMixerGroup& sfx = *mixer->FindGroup("SFX");
    EXPECT_NEAR(mixer->GroupGain(sfx), 0.5f, 1e-5f);
    // SFX now adds its own factor of 0.5 to the 0.5 it had from the start: 0.5 * 0.5 = 0.25.
    mixer->SetFloat("SFXControllerVolume", -6.0206f);
    EXPECT_NEAR(mixer->GroupGain(sfx), 0.25f, 1e-5f);
}

TEST_F(AudioMixerTest, SourcesFindTheirGroupByNameUnlessGivenOne) {
    auto* source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetOutputAudioMixerGroupName("SFX");
    EXPECT_EQ(source->OutputAudioMixerGroup(), nullptr) << "no mixer yet";
    Assets::SetRoot(DataFolder());
    auto* first = Assets::Load<AudioMixer>("Mixer.json");
    Assets::SetRoot(GAME_ASSETS);
    auto* game = Assets::Load<AudioMixer>("audio/GameAudioMixer.json");
    // The name was set before any mixer existed and is not set again, so it has to be resolved
    // when the group is asked for, not when the name is stored.
    EXPECT_EQ(source->OutputAudioMixerGroup(), first->FindGroup("SFX")) << "the first loaded mixer's";

    // A group given directly wins over the lookup by name, which would still lead to the first
    // mixer. Loading a third mixer must not change it.
    source->SetOutputAudioMixerGroup(game->FindGroup("SFX"));
    Assets::SetRoot(DataFolder());
    Assets::Load<AudioMixer>("Quiet.json");
    EXPECT_EQ(source->OutputAudioMixerGroup(), game->FindGroup("SFX"));
    EXPECT_EQ(source->OutputAudioMixerGroupName(), "SFX");
}

TEST_F(AudioMixerTest, BadGroupsNameTheFileAndField) {
    Assets::SetRoot(DataFolder());
    struct Case {
        const char* file;
        const char* field;
    };
    for (const Case& c :
         {Case{"BadParent.json", "groups[0].parent"}, Case{"TwiceExposed.json", "groups[1].exposedVolume"}}) {
        try {
            Assets::Load<AudioMixer>(c.file);
            ADD_FAILURE() << c.file << " loaded";
        } catch (const DataError& e) {
            EXPECT_EQ(e.File(), c.file);
            EXPECT_EQ(e.Field(), c.field);
        }
    }
    // Neither failed load may leave a group behind that the lookup by name can find.
    EXPECT_EQ(AudioMixer::FindLoadedGroup("SFX"), nullptr);
}

} // namespace

// A harness may end the process with a mixer still loaded and no reset: the
// asset store is torn down among the static destructors, and the mixer must
// not reach into anything already gone.
TEST_F(AudioMixerTest, ExitWithAMixerStillLoadedIsClean) {
    // The block runs in a child process, so the exit does not end the test run. std::exit runs
    // static destructors but does not unwind the stack, so the fixture's TearDown is not reached
    // in the child; a crash during destruction would give another exit status.
    EXPECT_EXIT(
        {
            Assets::SetRoot(GAME_ASSETS);
            Assets::Load<AudioMixer>("audio/GameAudioMixer.json");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}
