#pragma once
// The spawner's data as a designer's edits leave it: level entries numbered
// 1, 2, … and score bands named by their place, and no pattern holding a
// value for a feature the pattern file hides (the game would use a value the
// designer cannot see). Each answers what should be written where, so the
// data checks report it and bolt-brawl-editor fix writes it.

#include "common/DataProblem.h"

#include "engine/Data.h"

#include <string>
#include <vector>

namespace game {

class PatternAsset;
class SpawnController;

struct SpawnDataReset {
    // From the file's root (a pattern file) or the component's entry (the
    // spawner) to the JSON object that holds `member`.
    std::vector<engine::DataPathStep> object;
    std::string member;
    // JSON text of the value to hold.
    std::string value;
    std::string problem;
};

std::vector<SpawnDataReset> HiddenPatternFeatureResets(const PatternAsset& patternAsset);
std::vector<SpawnDataReset> DifficultyNumberingResets(const SpawnController& spawner);

DataProblems CheckHiddenPatternFeatures(const PatternAsset& patternAsset);
DataProblems CheckDifficultyNumbering(const SpawnController& spawner, const std::string& file);

} // namespace game
