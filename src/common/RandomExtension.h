#pragma once
// Random choices from lists of weights, and uniform draws. Every draw comes
// from the engine's shared generator, so a seeded run repeats. Results are
// zero-based indices into the given weights; a "roll" is a draw from 0 to 1,
// both ends included.

#include "engine/Vector.h"

#include <span>

namespace game {

class RandomExtension {
public:
    RandomExtension() = delete;

    // False without a roll for p <= 0; otherwise true when a roll is <= p.
    static bool WeightedBool(float truePercentage);
    // One roll walked down the weights; 0 when the weights add up to less.
    static int WeightedFloatsSingleRoll(std::span<const float> numArray);
    // An independent roll per positive weight, last entry first; 0 when none wins.
    static int WeightedFloatsMultipleRolls(std::span<const float> numArray);
    // Each entry with the probability weight / sum; 0 for no weights or all zero.
    static int FitnessProportionateSelection(std::span<const float> numArray);
    // Down the ranking from the highest weight (ties: the higher index first),
    // each candidate winning with the chance 1 - alpha; the lowest wins when
    // none does. The weights must not be empty.
    static int RoundRobinTournamentSelection(std::span<const float> numArray, float alpha);
    // One of T's values, uniformly, in the order it was described to the engine
    // (engine::DescribeEnum). Defined in RandomExtensionEnum.h, which source
    // files include to use it.
    template <class T> static T UniformDistributionEnum();
    // A draw from range.x to range.y, both ends included.
    static float RandomValueFromRange(engine::Vector2 range);
};

} // namespace game
