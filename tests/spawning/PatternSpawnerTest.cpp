// The pattern spawner: which band or level the score is in, which pattern
// comes next, and each pattern's timeline of delays and warning indicators.

#include "spawning/SpawnFixture.h"

#include "engine/Reflect.h"

#include <cmath>
#include <optional>

using game::PatternType;

namespace {

class PatternSpawnerTest : public spawntest::SpawnTest {
protected:
    // Seconds of frames until `done` holds (or the limit passes).
    template <class Predicate> static double SecondsUntil(Predicate done, double limit) {
        double seconds = 0.0;
        while (!done() && seconds < limit) {
            Frames(1);
            seconds += 1.0 / 60.0;
        }
        return seconds;
    }
};

TEST_F(PatternSpawnerTest, TheScoreFallsInTheFirstBandThatEndsAboveIt) {
    Load("PatternWorld");
    struct Case {
        int score;
        std::size_t band;
    };
    for (const Case c : {Case{0, 0}, Case{49, 0}, Case{50, 1}, Case{99, 1}, Case{100, 1}, Case{250, 1}}) {
        SCOPED_TRACE(c.score);
        SetScore(c.score);
        ASSERT_TRUE(spawner->CurrentDifficultyIndex().has_value());
        EXPECT_EQ(*spawner->CurrentDifficultyIndex(), c.band);
        EXPECT_FLOAT_EQ(spawner->GetGlobalPatternSpawnDelay(), c.band == 1 ? 0.5f : 0.0f);
    }
}

TEST_F(PatternSpawnerTest, LevelModeCountsItsStartingLevelWithoutAddingItToTheScore) {
    Load("PatternLevels");
    world->StartGame();
    EXPECT_EQ(Score(), 0);
    struct Case {
        int score;
        std::size_t level;
    };
    // Starting level 1: the entry at min(score + 1, last level 3), within the list.
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{7, 2}}) {
        SCOPED_TRACE(c.score);
        SetScore(c.score);
        EXPECT_EQ(spawner->CurrentDifficultyIndex().value_or(99), c.level);
    }
}

TEST_F(PatternSpawnerTest, NextPatternsSkipTheLastOneFollowTheirCompatibilityAndTheirOwnWeights) {
    // Band 0 lists Pattern3, Pattern1 and Pattern2; Pattern1 weighs 0 and
    // Pattern3 allows only Pattern2 after it.
    Load("PatternWorld");
    world->StartGame();
    std::vector<PatternType> order;
    std::int32_t spawned = 0;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        Frames(1);
        std::int32_t total = 0;
        for (std::int32_t count : spawner->PatternSpawnCounts()) {
            total += count;
        }
        if (total != spawned) {
            spawned = total;
            order.push_back(spawner->CurrentPattern());
        }
    }
    ASSERT_GE(order.size(), 12u);
    for (std::size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(order[i], PatternType::Pattern1);
        if (i > 0) {
            EXPECT_NE(order[i], order[i - 1]);
        }
    }
    EXPECT_EQ(spawner->PatternSpawnCounts()[0], 0);
}

TEST_F(PatternSpawnerTest, WhenNoFollowerOfThePatternIsInTheBandTheBandDecides) {
    // Pattern3 allows only Pattern2 after it; band 1 holds Pattern4 and
    // Pattern1 (which weighs nothing).
    Load("PatternWorld");
    world->StartGame();
    ASSERT_LT(PatternSpawnerTest::SecondsUntil([&] { return spawner->NextPattern() == game::PatternNumber(3); }, 10.0),
              10.0);
    SetScore(60);
    testsupport::LogCapture log;
    ASSERT_LT(PatternSpawnerTest::SecondsUntil([&] { return spawner->CurrentPattern() == game::PatternNumber(3); }, 5.0),
              5.0);
    EXPECT_EQ(spawner->NextPattern(), game::PatternNumber(4));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(PatternSpawnerTest, TimersTheStateMachineClearedLeaveTheList) {
    Load("PatternWorld");
    world->StartGame();
    ASSERT_LT(SecondsUntil([&] { return !spawner->PatternSpawnTimers().empty(); }, 2.0), 2.0);
    game::PoolController::Instance()->ReturnAllDefaultPooledObjects();
    Frames(1);
    for (const auto& timer : spawner->PatternSpawnTimers()) {
        ASSERT_NE(timer.Get(), nullptr);
        EXPECT_TRUE(timer->Object().ActiveInHierarchy());
    }
}

TEST_F(PatternSpawnerTest, AnEntityComesAfterItsDelayAndAWarnedOneAfterItsWarning) {
    Load("PatternWorld");
    // Not playing: the manual routine runs, one pattern each half second.
    spawner->SpawnPattern(1);
    const double plain = SecondsUntil([&] { return !SpawnedWith<game::CurrencyBehaviour>().empty(); }, 4.0);
    EXPECT_NEAR(plain, 2.0, 0.05);
    spawner->StopSpawningPattern();
    game::PoolController::Instance()->ReturnAllPooledObjects();
    game::PoolController::Instance()->ReturnAllDefaultPooledObjects();
    Frames(1);

    // Delay 2, warning 1: the warning shows at 2 s, the entity comes at 5 s
    // (the delay counts again once the warning is up) and the warning stays
    // 0.5 s after it.
    spawner->SpawnPattern(2);
    spawner->StopSpawningPattern();
    const double warned = SecondsUntil([&] { return !SpawnedWith<game::SpawnIndicator>().empty(); }, 4.0);
    EXPECT_NEAR(warned, 2.0, 0.05);
    const double arrived =
        warned + SecondsUntil([&] { return !SpawnedWith<game::CurrencyBehaviour>().empty(); }, 5.0);
    EXPECT_NEAR(arrived, 5.0, 0.05);
    const std::vector<game::CurrencyBehaviour*> coins = SpawnedWith<game::CurrencyBehaviour>();
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0]->GetTransform().Position(), engine::Vector3(4.0f, 0.0f, 0.0f));
    ASSERT_EQ(SpawnedWith<game::SpawnIndicator>().size(), 1u);
    EXPECT_TRUE(SpawnedWith<game::SpawnIndicator>()[0]->Arrived());
    const double gone =
        arrived + SecondsUntil([&] { return SpawnedWith<game::SpawnIndicator>().empty(); }, 2.0);
    EXPECT_NEAR(gone, 5.5, 0.05);
    EXPECT_TRUE(spawner->PatternSpawnTimers().empty());
}

TEST_F(PatternSpawnerTest, EachEntityAppearsWhereItsOwnWarningStood) {
    // Two entities of one spawn place: A warned from 0 s for 1 s, B from
    // 0.2 s for 0.2 s (one up from the place), so B comes first.
    Load("PatternWorld");
    spawner->SpawnPattern(3);
    spawner->StopSpawningPattern();
    std::vector<engine::Vector3> warnings;
    std::vector<engine::Vector3> arrivals;
    std::vector<const void*> seen;
    for (int frame = 0; frame < 90; ++frame) {
        Frames(1);
        for (game::SpawnIndicator* indicator : SpawnedWith<game::SpawnIndicator>()) {
            if (std::find(seen.begin(), seen.end(), indicator) == seen.end()) {
                seen.push_back(indicator);
                warnings.push_back(indicator->GetTransform().Position());
            }
        }
        for (game::CurrencyBehaviour* coin : SpawnedWith<game::CurrencyBehaviour>()) {
            if (std::find(seen.begin(), seen.end(), coin) == seen.end()) {
                seen.push_back(coin);
                arrivals.push_back(coin->GetTransform().Position());
            }
        }
    }
    ASSERT_EQ(warnings.size(), 2u);
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(arrivals[0], warnings[1]) << "B stands on B's warning";
    EXPECT_EQ(arrivals[1], warnings[0]) << "A stands on A's warning";
}

} // namespace
