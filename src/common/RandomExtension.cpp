/*
 * Draws weighted choices by comparing rolls of the engine's generator with the weights. The
 * methods differ in how many rolls they use, so changing that number shifts every later draw of a
 * seeded run.
 */
#include "RandomExtension.h"

#include "engine/Random.h"

#include <algorithm>
#include <cassert>
#include <utility>
#include <vector>

namespace game {

bool RandomExtension::WeightedBool(float truePercentage) {
    // A roll can be exactly 0 and would pass the <= test below, so zero has to be ruled out first.
    if (truePercentage <= 0.0f) {
        return false;
    }
    return engine::Random::Value() <= truePercentage;
}

int RandomExtension::WeightedFloatsSingleRoll(std::span<const float> numArray) {
    float roll = engine::Random::Value();
    for (std::size_t i = 0; i < numArray.size(); ++i) {
        if (roll <= numArray[i]) {
            return static_cast<int>(i);
        }
        // With weights {0.2, 0.3} a roll of 0.4 leaves 0.2 here, which then falls within 0.3 and
        // gives index 1.
        roll -= numArray[i];
    }
    return 0;
}

int RandomExtension::WeightedFloatsMultipleRolls(std::span<const float> numArray) {
    for (std::size_t i = numArray.size(); i-- > 0;) {
        if (numArray[i] > 0.0f && engine::Random::Value() <= numArray[i]) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

int RandomExtension::FitnessProportionateSelection(std::span<const float> numArray) {
    float sum = 0.0f;
    for (const float weight : numArray) {
        sum += weight;
    }
    // Scaling by the sum lets weights have any total: for {1, 3} a roll of 0.5 gives 2, then 1,
    // then -2, so index 1.
    float target = sum * engine::Random::Value();
    for (std::size_t i = 0; i < numArray.size(); ++i) {
        target -= numArray[i];
        if (target <= 0.0f) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

int RandomExtension::RoundRobinTournamentSelection(std::span<const float> numArray, float alpha) {
    assert(!numArray.empty() && "a tournament needs at least one candidate");
    if (numArray.empty()) {
        return 0;
    }
    std::vector<std::pair<float, int>> ranking;
    ranking.reserve(numArray.size());
    for (std::size_t i = 0; i < numArray.size(); ++i) {
        ranking.emplace_back(numArray[i], static_cast<int>(i));
    }
    // Ascending and stable, then reversed: equal weights end up higher index first.
    std::stable_sort(ranking.begin(), ranking.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::reverse(ranking.begin(), ranking.end());
    for (const auto& [weight, index] : ranking) {
        // With alpha 0.25 the first candidate wins about 75% of the time, the second about 19%.
        if (engine::Random::Value() > alpha) {
            return index;
        }
    }
    return ranking.back().second;
}

float RandomExtension::RandomValueFromRange(engine::Vector2 range) {
    return engine::Random::Range(range.x, range.y);
}

} // namespace game
