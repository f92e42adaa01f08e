/*
 * Ties the score bands and the level entries to their data keys. The two records are described
 * separately because their delays have different keys, PatternSpawnDelayForThisDifficulty for a
 * score band and GlobalPatternSpawnDelay for a level, although both hold a PatternList.
 */
#include "DifficultyData.h"

#include "engine/Reflect.h"

namespace game {

void ScoreDifficultyData::Describe(engine::FieldListBuilder<ScoreDifficultyData>& fields) {
    fields.Field("DifficultyLevelType", &ScoreDifficultyData::DifficultyLevelType)
        .Field("PatternSpawnDelayForThisDifficulty", &ScoreDifficultyData::PatternSpawnDelayForThisDifficulty)
        .Field("ScoreRange", &ScoreDifficultyData::ScoreRange)
        .Field("PatternList", &ScoreDifficultyData::PatternList);
}

void LevelDifficultyData::Describe(engine::FieldListBuilder<LevelDifficultyData>& fields) {
    fields.Field("Level", &LevelDifficultyData::Level)
        .Field("GlobalPatternSpawnDelay", &LevelDifficultyData::GlobalPatternSpawnDelay)
        .Field("PatternList", &LevelDifficultyData::PatternList);
}

} // namespace game
