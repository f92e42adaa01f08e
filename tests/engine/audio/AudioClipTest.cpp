// Clips from sound files and from recipes, including the game's own sounds.

#include "AudioTestSupport.h"

#include "engine/audio/SynthClip.h"
#include "engine/audio/Synthesizer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace engine;
using audiotest::AudioTest;
using audiotest::DataFolder;
using audiotest::Rms;

namespace {

// The largest step between neighbouring samples, the seam excluded.
float LargestStep(const std::vector<float>& samples) {
    float largest = 0.0f;
    // Begins at the second sample, so an empty or one-sample clip gives 0. The step from last to
    // first is left out because the music test measures that one against this result.
    for (std::size_t i = 1; i < samples.size(); ++i) {
        largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
    }
    return largest;
}

// Puts out the lowest byte first whatever the machine's own byte order: 22050 is 0x5622, so two
// bytes give 0x22, 0x56. At most 4 bytes may be asked for, as a 32-bit value cannot be shifted
// further.
void WriteLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A 16-bit PCM WAV file of interleaved samples.
void WriteWav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int channels,
              int rate) {
    std::ofstream out(path, std::ios::binary);
    // Counts the samples of all channels at two bytes each: one second of stereo at 22050 Hz is
    // 44100 samples, or 88200 bytes.
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size covers everything after this field: 36 more header bytes and the data, 88236
    // for the example above.
    WriteLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    WriteLittleEndian(out, 16, 4);
    // Format 1 stands for uncompressed PCM; the 16 before it is the size of this format block.
    WriteLittleEndian(out, 1, 2);
    WriteLittleEndian(out, static_cast<std::uint32_t>(channels), 2);
    WriteLittleEndian(out, static_cast<std::uint32_t>(rate), 4);
    // Bytes per second, then bytes per frame: 22050 Hz stereo gives 88200 and 4. Both must agree
    // with the channels, rate and sample width around them.
    WriteLittleEndian(out, static_cast<std::uint32_t>(rate * channels * 2), 4);
    WriteLittleEndian(out, static_cast<std::uint32_t>(channels * 2), 2);
    WriteLittleEndian(out, 16, 2);
    out.write("data", 4);
    WriteLittleEndian(out, dataBytes, 4);
    for (std::int16_t s : samples) {
        WriteLittleEndian(out, static_cast<std::uint16_t>(s), 2);
    }
}

class AudioClipTest : public AudioTest {
protected:
    void TearDown() override {
        // Tests that did not ask for a temp folder have nothing to remove.
        if (!_folder.empty()) {
            std::filesystem::remove_all(_folder);
        }
        AudioTest::TearDown();
    }
    // Creates the folder on the first call and returns the same one afterwards. The process id in
    // its name keeps test processes running side by side apart.
    std::filesystem::path TempFolder() {
        if (_folder.empty()) {
            _folder =
                std::filesystem::temp_directory_path() / ("bolt-brawl-audio-" + std::to_string(getpid()));
            std::filesystem::create_directories(_folder);
        }
        return _folder;
    }

private:
    std::filesystem::path _folder;
};

TEST_F(AudioClipTest, SoundFilesDecodeWithTheirFormat) {
    const std::filesystem::path folder = TempFolder();
    std::vector<std::int16_t> samples;
    // 22050 frames at 22050 Hz make one second. Divided by 32768, the two values become 0.5 on the
    // left and -0.25 on the right.
    for (int i = 0; i < 22050; ++i) {
        samples.push_back(16384); // left
        samples.push_back(-8192); // right
    }
    WriteWav(folder / "Stereo.wav", samples, 2, 22050);
    // Begins with the right four letters but has no valid header after them, so the decoder has to
    // look further than the start to refuse it.
    std::ofstream(folder / "Broken.wav") << "RIFF but not a sound";
    Assets::SetRoot(folder);

    auto* clip = Assets::Load<AudioClip>("Stereo.wav");
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frequency(), 22050);
    EXPECT_EQ(clip->Frames(), 22050);
    EXPECT_FLOAT_EQ(clip->Length(), 1.0f);
    EXPECT_FLOAT_EQ(clip->SamplesAsFloat()[0], 0.5f);
    EXPECT_FLOAT_EQ(clip->SamplesAsFloat()[1], -0.25f);

    // Stereo clips play as recorded, each side on its own channel.
    auto* source = NewSource();
    source->PlayOneShot(clip);
    // The output interleaves left and right, so 4000 and 4001 are both sides of frame 2000. Each
    // side is constant, which makes the expected value independent of the exact position.
    const std::vector<float> heard = AudioDevice::Render(4096);
    EXPECT_NEAR(heard[4000], 0.5f, 1e-3f);
    EXPECT_NEAR(heard[4001], -0.25f, 1e-3f);

    try {
        Assets::Load<AudioClip>("Broken.wav");
        // Reached when no exception was thrown, so a file that loads quietly counts as a failure.
        ADD_FAILURE() << "a broken file loaded";
    } catch (const DataError& e) {
        EXPECT_EQ(e.File(), "Broken.wav");
    }
}

TEST_F(AudioClipTest, SamplesAreHeldToTheNearest16BitStep) {
    struct Case {
        float in;
        std::int16_t held;
    };
    // Samples are scaled by 32768 and rounded to the nearest step: 1.4 becomes 1 and -1.6 becomes
    // -2. At the top, 1.0 would give 32768, which 16 bits cannot hold, so it stops at 32767, while
    // -1.0 fits exactly.
    const Case cases[] = {
        {0.5f, 16384}, {-0.25f, -8192}, {1.4f / 32768, 1}, {-1.6f / 32768, -2}, {0.4f / 32768, 0},
        {1.0f, 32767}, {-1.0f, -32768}, {2.0f, 32767},     {-3.0f, -32768},
    };
    std::vector<float> samples;
    for (const Case& c : cases) {
        samples.push_back(c.in);
    }
    const auto clip = AudioClip::FromSamples(samples, 1, 44100);
    ASSERT_EQ(clip->Pcm().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(clip->Pcm()[i], cases[i].held) << cases[i].in;
    }
    EXPECT_FLOAT_EQ(clip->Peak(), 1.0f) << "a clipped sample is as loud as it gets";
}

TEST_F(AudioClipTest, GameSoundsAreKeptAsSynthesisedWithinRounding) {
    Assets::SetRoot(GAME_ASSETS);
    for (const char* name : {"BackgroundMusic", "ButtonClick", "EnemyDeath", "SpawnWarning"}) {
        SCOPED_TRACE(name);
        // The recipe is reached through SynthClip, so the cast also checks that the file loaded as
        // a recipe and not as plain samples.
        const auto* clip =
            dynamic_cast<const SynthClip*>(Assets::Load<AudioClip>(std::string("audio/") + name + ".json"));
        ASSERT_NE(clip, nullptr);
        // Rendering the recipe afresh must give the same samples each time, or the comparison with
        // the held ones means nothing.
        const std::vector<float> made = Synthesizer::Render(clip->Recipe());
        const std::vector<float> held = clip->SamplesAsFloat();
        ASSERT_EQ(held.size(), made.size());
        float worst = 0.0f;
        for (std::size_t i = 0; i < made.size(); ++i) {
            // Full scale is limited first, as holding 16 bits does, so a clipped peak is not
            // counted as a rounding error.
            worst = std::max(worst, std::abs(held[i] - std::clamp(made[i], -1.0f, 32767.0f / 32768.0f)));
        }
        // Rounding to the nearest step is off by at most half a step; the small extra allows for
        // float arithmetic.
        EXPECT_LE(worst, 0.5f / 32768.0f + 1e-7f);
    }
}

TEST_F(AudioClipTest, RecipeSamplesGoOnceTheDeviceHasThemAndComeBackTheSame) {
    Assets::SetRoot(GAME_ASSETS);
    auto* recipe = Assets::Load<AudioClip>("audio/ButtonClick.json");
    // Taken before playing, because playing makes the recipe clip drop its samples.
    const std::vector<float> made = recipe->SamplesAsFloat();
    // The same sound without a recipe behind it, to show which clips must keep their samples.
    const auto inCode = AudioClip::FromSamples(made, 1, 44100);
    AudioSource* source = NewSource();
    // A total over clips, read while both clips hold their samples, so the later difference is
    // what the recipe clip gave back.
    const std::int64_t held = AudioClip::HeldBytes();
    source->PlayOneShot(recipe);
    source->PlayOneShot(inCode.get());
    const double heard = audiotest::Rms(AudioDevice::Render(4096));
    EXPECT_FALSE(recipe->HoldsSamples()) << "the device has its own copy";
    // The clip is mono at 16 bits, so each frame frees two bytes.
    EXPECT_EQ(AudioClip::HeldBytes(), held - recipe->Frames() * std::int64_t{2})
        << "and the memory is given back";
    EXPECT_TRUE(inCode->HoldsSamples()) << "samples made in code cannot be made again";
    // The samples are gone by now, so this call has to synthesise them again and must arrive at
    // identical values.
    EXPECT_EQ(recipe->SamplesAsFloat(), made);

    // Uploaded again (a new device) from the samples made again, it sounds the same.
    AudioDevice::Close();
    // Closing threw away the device's copies, so playing on the new device needs the samples once
    // more. Clips, order and render length match the first run, which makes the two loudness
    // values comparable.
    ASSERT_TRUE(AudioDevice::OpenLoopback(LoopbackClock::Manual, audiotest::kRate));
    source->PlayOneShot(recipe);
    source->PlayOneShot(inCode.get());
    EXPECT_DOUBLE_EQ(audiotest::Rms(AudioDevice::Render(4096)), heard);

    // With no output at all nothing reads them either.
    ASSERT_EQ(recipe->SamplesAsFloat(), made);
    // No output has this name, so opening fails and leaves no device to upload to. The recipe clip
    // can still drop its samples, while the other keeps them.
    EXPECT_FALSE(AudioDevice::OpenOutput("Bolt Brawl test: no such output"));
    EXPECT_FALSE(recipe->HoldsSamples());
    EXPECT_TRUE(inCode->HoldsSamples());
}

TEST_F(AudioClipTest, BadRecipesNameTheFileAndField) {
    Assets::SetRoot(DataFolder());
    struct Case {
        const char* file;
        const char* field;
        const char* words;
    };
    const Case cases[] = {
        {"BadNote.json", "tracks[0].notes", "'H4'"},
        {"LongLine.json", "tracks[0].notes", "longer than the bars"},
        {"BadWave.json", "layers[0].wave", "Pulse"},
        // Work that would stall the start for ever is refused before it begins.
        {"TinyStep.json", "tracks[0].step", "step is too small"},
        {"EndlessReleases.json", "tracks", "seconds of sound"},
    };
    for (const Case& c : cases) {
        try {
            Assets::Load<AudioClip>(c.file);
            ADD_FAILURE() << c.file << " loaded";
        } catch (const DataError& e) {
            // File and field must match exactly; the wording is searched for a fragment, so the
            // rest of the message may change.
            EXPECT_EQ(e.File(), c.file);
            EXPECT_EQ(e.Field(), c.field) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
        }
    }
}

TEST_F(AudioClipTest, EveryGameSoundLoadsAndIsHeard) {
    Assets::SetRoot(GAME_ASSETS);
    const char* effects[] = {"ButtonClick",       "MissionComplete",   "MissionClaim", "CoinCollected",
                             "PlayerHitByWeapon", "PlayerHitByHazard", "PlayerDying",  "CollectWeapon",
                             "EnemyHitByPlayer",  "EnemyDying",        "EnemyDeath",   "GameOver",
                             "StartingLightBlip", "StartingLightGo",   "BotSpawn",     "SpawnWarning"};
    AudioSource* source = NewSource();
    for (const char* name : effects) {
        SCOPED_TRACE(name);
        auto* clip = Assets::Load<AudioClip>(std::string("audio/") + name + ".json");
        EXPECT_GT(clip->Length(), 0.01f);
        EXPECT_LT(clip->Length(), 3.0f) << "an effect, not a tune";
        const std::vector<float> samples = clip->SamplesAsFloat();
        // Rules out an effect that loads but is silent or nearly so.
        EXPECT_GT(Rms(samples), 0.02);
        // Effects end in silence rather than a cut.
        EXPECT_LT(std::abs(samples.back()), 0.01f);

        // Ends the previous effect, which could otherwise still be sounding and hide a silent one.
        source->Stop();
        source->PlayOneShot(clip);
        // Renders no more than the effect's own length, so silence after a short one does not pull
        // the average down.
        EXPECT_GT(audiotest::Rms(AudioDevice::Render(std::min(clip->Frames(), 4096))), 0.01);
    }
}

TEST_F(AudioClipTest, MusicLoopsWithoutASeam) {
    Assets::SetRoot(GAME_ASSETS);
    auto* music = Assets::Load<AudioClip>("audio/BackgroundMusic.json");
    const std::vector<float> samples = music->SamplesAsFloat();
    EXPECT_GT(music->Length(), 8.0f);
    EXPECT_GT(Rms(samples), 0.05);
    // In a loop the last sample is followed by the first, so this difference is the step heard at
    // the seam. It has to be small in itself and no larger than the steps within the music.
    const float seam = std::abs(samples.front() - samples.back());
    EXPECT_LT(seam, 0.05f);
    EXPECT_LE(seam, LargestStep(samples));

    // Played in a loop, the device crosses the seam as smoothly as anywhere else.
    AudioSource* source = NewSource();
    source->SetClip(music);
    source->SetLoop(true);
    // Starts 0.05 s before the end. The 0.1 s rendered below then crosses the seam in the middle
    // and ends about 0.05 s into the next pass.
    source->SetTime(music->Length() - 0.05f);
    source->Play();
    const std::vector<float> heard = AudioDevice::Render(audiotest::kRate / 10);
    // Gives the engine an update after the rendering before the source is asked about its state.
    Frames(1);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_LT(source->Time(), 0.1f) << "back at the start";
    float largestHeard = 0.0f;
    // The output is interleaved stereo, so the neighbour on the same channel is two entries back;
    // comparing adjacent entries would measure left against right.
    for (std::size_t i = 2; i < heard.size(); i += 2) {
        largestHeard = std::max(largestHeard, std::abs(heard[i] - heard[i - 2]));
    }
    EXPECT_LE(largestHeard, LargestStep(samples));
}

} // namespace
