#pragma once
// How hard the game is at a score or at a level: which patterns may come and
// how much longer to wait between them. The spawner holds one list of each.

#include "services/SpawnEnums.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
template <class T> class FieldListBuilder;
}

namespace game {

struct ScoreDifficultyData {
    // Numbered by the band's place in the list (0 = Easy … 4 = Hard).
    game::DifficultyLevelType DifficultyLevelType = game::DifficultyLevelType::Easy;
    float PatternSpawnDelayForThisDifficulty = 0.0f;
    // Only the second number counts: the band holds the scores below it.
    std::array<std::int32_t, 2> ScoreRange{0, 0};
    std::vector<PatternType> PatternList;

    static void Describe(engine::FieldListBuilder<ScoreDifficultyData>& fields);
};

struct LevelDifficultyData {
    // Numbered 1, 2, … by the entry's place in the list.
    std::int32_t Level = 0;
    float GlobalPatternSpawnDelay = 0.0f;
    std::vector<PatternType> PatternList;

    static void Describe(engine::FieldListBuilder<LevelDifficultyData>& fields);
};

} // namespace game
