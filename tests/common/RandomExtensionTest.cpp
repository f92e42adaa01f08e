// Weighted choices: which entries can win, how often, and the rolls they use.

#include "common/RandomExtension.h"
#include "common/ListExtension.h"
#include "common/RandomExtensionEnum.h"

#include "support/EngineFixture.h"

#include "engine/Reflect.h"

#include <array>
#include <map>

using game::ListExtension;
using game::RandomExtension;

namespace {

// Checks random choices in two ways: outcomes that are certain are asserted in a loop, and the
// others are counted over many draws and compared with their expected share. The counting helper
// takes any callable that returns an int, so each selection method is wrapped in a small lambda.
// Expected shares include the fallback to an entry when no roll claims one. The last test covers
// the list helpers, using empty and one-item lists to make random picks predictable.
class RandomExtensionTest : public testsupport::EngineTest {
protected:
    // How often each result comes up in `draws` tries.
    template <class F> static std::map<int, double> Frequencies(F&& draw, int draws = 20000) {
        std::map<int, double> counts;
        for (int i = 0; i < draws; ++i) {
            // Adds a share, not a count, so the results sum to about 1. With 20000 draws an even
            // chance has a standard deviation of about 0.0035, well inside the 0.02 the tests
            // allow.
            counts[draw()] += 1.0 / draws;
        }
        return counts;
    }
};

TEST_F(RandomExtensionTest, WeightedBoolAtOrBelowZeroIsFalseWithoutARoll) {
    // The first value after seed 7. Seeding again and drawing it after the two calls shows that
    // neither of them used up a roll.
    const float next = [] {
        engine::Random::Seed(7);
        return engine::Random::Value();
    }();
    engine::Random::Seed(7);
    EXPECT_FALSE(RandomExtension::WeightedBool(0.0f));
    EXPECT_FALSE(RandomExtension::WeightedBool(-1.0f));
    EXPECT_EQ(engine::Random::Value(), next);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(RandomExtension::WeightedBool(1.0f));
    }
    EXPECT_NEAR(Frequencies([] { return RandomExtension::WeightedBool(0.25f) ? 1 : 0; })[1], 0.25, 0.02);
}

TEST_F(RandomExtensionTest, SingleRollWalksTheWeightsAndFallsBackToTheFirst) {
    // Rolls up to 0.2 pick 0, up to 0.5 pick 1, and beyond (unclaimed) fall back to 0.
    const std::array<float, 2> weights{0.2f, 0.3f};
    auto counts = Frequencies([&] { return RandomExtension::WeightedFloatsSingleRoll(weights); });
    EXPECT_NEAR(counts[0], 0.7, 0.02);
    EXPECT_NEAR(counts[1], 0.3, 0.02);
}

TEST_F(RandomExtensionTest, MultipleRollsTryTheLastEntryFirst) {
    const std::vector<float> sure{1.0f, 1.0f};
    const std::vector<float> none{0.0f, -2.0f};
    for (int i = 0; i < 500; ++i) {
        // The last entry is certain to win its own roll, so entry 0 is not reached even though its
        // weight is also 1.
        ASSERT_EQ(RandomExtension::WeightedFloatsMultipleRolls(sure), 1);
        // No entry can win here, negative weights included, so the result is the fallback index 0.
        ASSERT_EQ(RandomExtension::WeightedFloatsMultipleRolls(none), 0);
    }
    const std::vector<float> halves{0.5f, 0.5f};
    auto counts = Frequencies([&] { return RandomExtension::WeightedFloatsMultipleRolls(halves); });
    EXPECT_NEAR(counts[1], 0.5, 0.02);
    EXPECT_NEAR(counts[0], 0.5, 0.02); // 0.25 by its own roll, 0.25 as the fallback
}

TEST_F(RandomExtensionTest, FitnessProportionateSelectionNeverPicksAZeroWeightBeforeAPositiveOne) {
    const std::vector<float> lastOnly{0.0f, 0.0f, 5.0f};
    const std::vector<float> allZero{0.0f, 0.0f};
    const std::vector<float> empty;
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(RandomExtension::FitnessProportionateSelection(lastOnly), 2);
        // Without a positive weight, or without any entry at all, the answer is 0. For an empty
        // list that is not a valid index, so callers have to check the size first.
        ASSERT_EQ(RandomExtension::FitnessProportionateSelection(allZero), 0);
        ASSERT_EQ(RandomExtension::FitnessProportionateSelection(empty), 0);
    }
    const std::vector<float> weights{1.0f, 3.0f};
    EXPECT_NEAR(Frequencies([&] { return RandomExtension::FitnessProportionateSelection(weights); })[1], 0.75,
                0.02);
}

TEST_F(RandomExtensionTest, TournamentRanksHighestFirstAndTiesByHigherIndex) {
    // Ranking of {3, 7, 7}: index 2, then 1, then 0; each wins with 1 - alpha.
    const std::vector<float> weights{3.0f, 7.0f, 7.0f};
    // With alpha 0.5, index 2 wins half the time and index 1 half of the rest. Index 0 gets 0.125
    // by its own turn and the 0.125 that nobody claimed, 0.25 together.
    auto counts = Frequencies([&] { return RandomExtension::RoundRobinTournamentSelection(weights, 0.5f); });
    EXPECT_NEAR(counts[2], 0.5, 0.02);
    EXPECT_NEAR(counts[1], 0.25, 0.02);
    EXPECT_NEAR(counts[0], 0.25, 0.02);
    for (int i = 0; i < 500; ++i) {
        // Alpha 1 leaves each rank a chance of 0, so the choice falls through to the lowest
        // ranked, the weight 3 at index 0.
        ASSERT_EQ(RandomExtension::RoundRobinTournamentSelection(weights, 1.0f), 0);
    }
}

// The values have gaps and are out of order, so a draw that returned a position instead of a
// declared value would be noticed.
enum class Kind { First = 4, Second = 9, Third = 1 };

TEST_F(RandomExtensionTest, UniformEnumAndRangeDraws) {
    // The values must be described before the first draw, which picks from them.
    engine::DescribeEnum<Kind>({{Kind::First, "First"}, {Kind::Second, "Second"}, {Kind::Third, "Third"}});
    auto counts =
        Frequencies([] { return static_cast<int>(RandomExtension::UniformDistributionEnum<Kind>()); });
    EXPECT_EQ(counts.size(), 3u);
    EXPECT_NEAR(counts[9], 1.0 / 3.0, 0.02);
    for (int i = 0; i < 500; ++i) {
        const float v = RandomExtension::RandomValueFromRange({2.0f, 3.0f});
        ASSERT_TRUE(v >= 2.0f && v <= 3.0f);
    }
}

TEST_F(RandomExtensionTest, ListOperations) {
    std::vector<int> list{1, 2, 3};
    // Already at the front, one past the end and negative: all three leave the list as it is.
    for (int index : {0, 3, -1}) {
        ListExtension::MoveItemAtIndexToFront(list, index);
        EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
    }
    ListExtension::MoveItemAtIndexToFront(list, 2);
    EXPECT_EQ(list, (std::vector<int>{3, 1, 2}));
    // The list becomes {9, 3, 1, 2} and then loses the 2 at its end.
    ListExtension::AddToFront(list, 9);
    ListExtension::RemoveAtEnd(list);
    EXPECT_EQ(list, (std::vector<int>{9, 3, 1}));

    std::vector<std::int32_t> scores{5, -1, 7, 5};
    ListExtension::SortHighestToLowest(scores);
    EXPECT_EQ(scores, (std::vector<std::int32_t>{7, 5, 5, -1}));
    ListExtension::SortLowestToHighest(scores);
    EXPECT_EQ(scores, (std::vector<std::int32_t>{-1, 5, 5, 7}));

    std::vector<int> empty;
    EXPECT_EQ(ListExtension::GetIndexOfRemovedRandomItem(empty), 0);
    EXPECT_EQ(ListExtension::GetRandomItem(empty), 0);
    // The replacement 4 is not inserted into an empty list; the result is a default value.
    EXPECT_EQ(ListExtension::GetAndReplaceRandomItem(empty, 4), 0);
    EXPECT_TRUE(empty.empty());

    // With one item the random pick is fixed: the 8 is returned and 4 takes its place, then the 4
    // is returned and removed.
    std::vector<int> one{8};
    EXPECT_EQ(ListExtension::GetAndReplaceRandomItem(one, 4), 8);
    EXPECT_EQ(one, (std::vector<int>{4}));
    EXPECT_EQ(ListExtension::GetAndRemoveRandomItem(one), 4);
    EXPECT_TRUE(one.empty());
}

} // namespace
