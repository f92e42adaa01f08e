#pragma once
// Every spawn pattern of the game, keyed Pattern1 … PatternN in this order
// without gaps; reached through AssetController::Instance()->PatternAsset.
// The file is checked when it loads (SpawnDataChecks.h): a fault stops the
// game at start instead of showing up as a wrong spawn later.

#include "PatternData.h"

#include "engine/Assets.h"
#include "engine/Reflect.h"

namespace game {

class PatternAsset : public engine::Asset {
    ENGINE_TYPE(PatternAsset, engine::Asset)
public:
    // Editor switches that hide a feature in every pattern.
    bool HideGlobalTimerDelay = true;
    bool HidePatternCompatibility = true;
    bool HidePatternProbability = true;
    bool HideSpawnPointOffset = false;
    bool HideSpawnPointEntityDelay = false;
    bool HideSpawnPointEntityPos = false;
    bool HideEntityDestination = false;

    engine::OrderedMap<PatternType, PatternData> PatternDictionary;

    // The pattern of that key, or null.
    const PatternData* Find(PatternType pattern) const { return PatternDictionary.Find(pattern); }

    void OnLoaded() override;
};

} // namespace game
