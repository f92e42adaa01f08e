// Allocations counted on the main thread while the events of play keep coming
// in the real game scene: coins (the counter's count and a save each), sound
// effects of every kind and log lines, with the first-game tutorial's goal on
// screen. Once each has happened as often side by side as it ever will, doing
// it again takes nothing from the heap. Play itself is held still (time scale
// 0), so no bot or pattern comes and goes in between: the counts are those of
// the events alone.

#include "AllocationCounter.h"

#include "app/Autopilot.h"
#include "diagnostics/Debug.h"
#include "flow/GameController.h"
#include "services/AudioController.h"
#include "services/PoolController.h"

#include "engine/Core.h"
#include "engine/Enums.h"
#include "engine/particles/Particles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kSoundKinds = 16;

class PlayAllocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Engine::SetRenderEnabled(false);
        engine::Assets::SetRoot(GAME_ASSETS);
        std::string pattern = (std::filesystem::temp_directory_path() / "bolt-brawl-allocations-XXXXXX").string();
        _folder = ::mkdtemp(pattern.data());
        engine::Application::SetPersistentDataPath(_folder);
        engine::Random::Seed(1);
        engine::SceneManager::LoadSceneNow("Game");
        // Into a game: the arena, its counters and the sound players are up.
        app::Autopilot autopilot;
        double elapsed = 0.0;
        for (int i = 0; i < 900; ++i) {
            autopilot.Step(elapsed);
            engine::Engine::Frame(kFrame, kFrame);
            elapsed += kFrame;
        }
        engine::Time::SetTimeScale(0.0f);
    }
    void TearDown() override {
        engine::Engine::Reset();
        engine::Time::SetTimeScale(1.0f);
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

    // One frame with a coin, a sound and a log line in it.
    static void EventfulFrame(int round) {
        using Sound = game::AudioController::SoundEffectType;
        game::AudioController::Instance()->PlaySoundEffect(static_cast<Sound>(round % kSoundKinds));
        game::GameController::Instance()->AddCoin(1, 0.25f);
        game::Debug::Log(round % 2 == 0 ? "Removed: Pattern8" : "Removed: Pattern12");
        engine::Engine::Frame(kFrame, kFrame);
    }

    std::filesystem::path _folder;
};

TEST_F(PlayAllocationTest, CoinsSavesSoundEffectsAndLogLinesAllocateNothingOnceWarm) {
    ASSERT_NE(game::AudioController::Instance(), nullptr);
    ASSERT_NE(game::GameController::Instance(), nullptr);
    // Warmed past a thousand coins, so the saved text keeps its length while it is counted.
    int round = 0;
    for (; round < 1200; ++round) {
        EventfulFrame(round);
    }
    std::ostringstream allocating;
    std::uint64_t total = 0;
    for (const int end = round + 600; round < end; ++round) {
        const bench::AllocationScope scope;
        EventfulFrame(round);
        if (const std::uint64_t made = scope.ThreadCount(); made > 0) {
            total += made;
            allocating << " round " << round << ": " << made << ";";
        }
    }
    EXPECT_EQ(total, 0u) << "allocating rounds:" << allocating.str()
                         << " (BOLT_BRAWL_ALLOC_SITES in the benchmark's long run shows where)";
}

// The pools hold more bots than the first minutes of a game use; one of
// those first taken in the middle of a game, with its smoke and fire shown as
// it takes hits, finds the room its parts need made when the pool was filled.
TEST_F(PlayAllocationTest, ABotFirstTakenFromItsPoolInPlayAllocatesNothing) {
    game::PoolController* pools = game::PoolController::Instance();
    ASSERT_NE(pools, nullptr);
    using Pool = game::PoolType::ObjectType;
    for (const Pool type : {Pool::OctagonBot, Pool::SpearheadBot, Pool::TriangleBot}) {
        const game::PooledObjectData* pool = pools->ObjectPool(type);
        ASSERT_NE(pool, nullptr);
        ASSERT_GE(pool->PooledObjectList.size(), 2u);
        // The last of its pool: never out in the arena yet.
        engine::SceneObject* bot = pool->PooledObjectList.back().Get();
        ASSERT_NE(bot, nullptr);
        ASSERT_FALSE(bot->ActiveSelf());
        std::vector<engine::ParticleSystem*> effects;
        bot->GetComponentsInChildren(effects, engine::IncludeInactive::Yes);
        ASSERT_FALSE(effects.empty());

        const bench::AllocationScope scope;
        bot->SetActive(true);
        engine::Engine::Frame(kFrame, kFrame);
        for (engine::ParticleSystem* effect : effects) {
            effect->Object().SetActive(true);
        }
        engine::Engine::Frame(kFrame, kFrame);
        EXPECT_EQ(scope.ThreadCount(), 0u) << engine::EnumName(type);
        pools->ReturnPooledObject(type, bot);
    }
}

} // namespace
