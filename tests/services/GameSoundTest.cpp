// The real main scene as a player hears it, recorded from a loopback device
// one frame at a time: the button clicks that switch screens are heard whole,
// and a brawl's pile of impacts over the music stays under full scale.

#include "engine/audio/AudioTestSupport.h"
#include "support/DataFolderTest.h"
#include "support/SaveFixture.h"

#include "app/InputScript.h"
#include "flow/GameController.h"
#include "services/AudioAsset.h"
#include "services/AudioController.h"
#include "ui/UIController.h"

#include "engine/Core.h"
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using Effect = game::AudioController::SoundEffectType;
using UIType = game::UIController::UIType;

constexpr int kFrameSamples = audiotest::kRate / 60;

class GameSoundTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        engine::Assets::SetRoot(GAME_ASSETS);
        testsupport::WriteSaveWithTutorialDone(dataDir);
        ASSERT_TRUE(engine::AudioDevice::OpenLoopback(engine::LoopbackClock::Manual, audiotest::kRate));
        engine::SceneManager::LoadSceneNow("Game");
        audio = game::AudioController::Instance();
        ASSERT_NE(audio, nullptr);
    }
    void TearDown() override {
        engine::AudioDevice::Close();
        DataFolderTest::TearDown();
    }

    // One frame of the game and the sound it makes, kept in `recording`
    // (the left channel).
    void Frame() {
        if (script) {
            ASSERT_EQ(script->Play(elapsed), "");
        }
        Frames(1);
        elapsed += 1.0 / 60.0;
        const std::vector<float> mixed = engine::AudioDevice::Render(kFrameSamples);
        for (std::size_t i = 0; i < mixed.size(); i += 2) {
            recording.push_back(mixed[i]);
        }
    }
    void RunUntil(double seconds) {
        while (elapsed + 1e-9 < seconds) {
            Frame();
        }
    }
    static UIType Active() { return game::UIController::Instance()->ActiveUI(); }

    // Plays `steps` after answering the age question where the build asks it.
    void PlayScript(std::string steps) {
        const auto* game = game::GameController::Instance();
        const bool debugBuild = game != nullptr && game->Build() == game::GameController::BuildType::DebugBuild;
        auto parsed = app::InputScript::Parse(
            (debugBuild ? "" : "0.3 click UI/Canvas/Privacy/Landscape/Over Thirteen\n") + steps);
        ASSERT_TRUE(std::holds_alternative<app::InputScript>(parsed));
        script = std::move(std::get<app::InputScript>(parsed));
    }

    // How closely the recording matches `clip` at its best alignment within
    // [from, to) seconds: 1 when the clip is heard there alone and whole.
    double Likeness(const engine::AudioClip& clip, double from, double to) const {
        const std::vector<float> wanted = clip.SamplesAsFloat();
        double wantedEnergy = 0.0;
        for (float s : wanted) {
            wantedEnergy += static_cast<double>(s) * s;
        }
        double best = 0.0;
        const auto first = static_cast<std::size_t>(from * audiotest::kRate);
        const auto last = static_cast<std::size_t>(to * audiotest::kRate);
        for (std::size_t at = first; at < last && at + wanted.size() <= recording.size(); ++at) {
            double product = 0.0, heardEnergy = 0.0;
            for (std::size_t i = 0; i < wanted.size(); ++i) {
                product += static_cast<double>(recording[at + i]) * wanted[i];
                heardEnergy += static_cast<double>(recording[at + i]) * recording[at + i];
            }
            if (heardEnergy > 0.0) {
                best = std::max(best, product / std::sqrt(heardEnergy * wantedEnergy));
            }
        }
        return best;
    }

    game::AudioController* audio = nullptr;
    std::optional<app::InputScript> script;
    double elapsed = 0.0;
    std::vector<float> recording;
};

TEST_F(GameSoundTest, ClicksOfButtonsThatSwitchScreensAreHeardWhole) {
    // Only the effects: the music would blur the likeness.
    audio->BackgroundMusicAudioSource()->SetVolume(0.0f);
    PlayScript("0.8 click UI/Canvas/Main Menu/Panel/Play\n"
               "1.4 key Escape\n"
               "2.0 click UI/Canvas/Pause/Panel/Home\n");

    RunUntil(0.7);
    ASSERT_EQ(Active(), UIType::MainMenu);
    RunUntil(1.3);
    ASSERT_EQ(Active(), UIType::Game);
    RunUntil(1.9);
    ASSERT_EQ(Active(), UIType::Pause);
    RunUntil(2.6);
    ASSERT_EQ(Active(), UIType::MainMenu);

    const auto* table = engine::Assets::Load<game::AudioAsset>("config/AudioAsset.json");
    const engine::AudioClip& click = *table->SoundEffectDictionary.Find(Effect::ButtonClick)->AudioClip;
    EXPECT_GT(Likeness(click, 0.8, 1.0), 0.9) << "the Play click";
    EXPECT_GT(Likeness(click, 2.0, 2.2), 0.9) << "the Home click";
}

TEST_F(GameSoundTest, ABrawlOverTheMusicStaysUnderFullScale) {
    // Every combat sound at once, several times over, for a second: more than
    // a real fight ever piles up.
    const Effect impacts[] = {Effect::EnemyHitByPlayer,  Effect::EnemyDeath,    Effect::PlayerHitByWeapon,
                              Effect::PlayerHitByHazard, Effect::CoinCollected, Effect::CollectWeapon,
                              Effect::EnemyDying,        Effect::PlayerDying};
    PlayScript("");
    RunUntil(0.7);
    ASSERT_TRUE(audio->IsBackgroundMusicPlaying());
    ASSERT_EQ(Active(), UIType::MainMenu);
    int started = 0;
    for (int frame = 0; frame < 60; ++frame) {
        for (int i = 0; i < 3; ++i) {
            for (const Effect effect : impacts) {
                started += audio->PlaySoundEffect(effect) != nullptr ? 1 : 0;
            }
        }
        Frame();
    }
    RunUntil(elapsed + 1.0);
    EXPECT_GT(started, 60) << "the brawl was played";
    float peak = 0.0f;
    for (float s : recording) {
        peak = std::max(peak, std::abs(s));
    }
    EXPECT_LT(peak, 1.0f);
    EXPECT_GT(peak, 0.5f) << "and it was loud";
}

} // namespace
