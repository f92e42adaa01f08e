/*
 * Maps the pattern file to the asset's fields and checks the result as soon as it is loaded, so
 * that faulty patterns are refused before a timer can play them.
 */
#include "PatternAsset.h"

#include "SpawnDataChecks.h"

namespace game {

void PatternAsset::Describe(engine::TypeBuilder<PatternAsset>& type) {
    // HideSpawnPointOffset and several others also exist in the pattern records; these are
    // separate fields, set at the top of the file.
    type.Field("HideGlobalTimerDelay", &PatternAsset::HideGlobalTimerDelay)
        .Field("HidePatternCompatibility", &PatternAsset::HidePatternCompatibility)
        .Field("HidePatternProbability", &PatternAsset::HidePatternProbability)
        .Field("HideSpawnPointOffset", &PatternAsset::HideSpawnPointOffset)
        .Field("HideSpawnPointEntityDelay", &PatternAsset::HideSpawnPointEntityDelay)
        .Field("HideSpawnPointEntityPos", &PatternAsset::HideSpawnPointEntityPos)
        .Field("HideEntityDestination", &PatternAsset::HideEntityDestination)
        .Field("PatternDictionary", &PatternAsset::PatternDictionary);
}
ENGINE_DEFINE_TYPE(PatternAsset)

void PatternAsset::OnLoaded() { ThrowIfAny(CheckPatternAsset(*this)); }

} // namespace game
