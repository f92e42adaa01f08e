#pragma once
// Checks of the spawner's designer data, each callable on its own and
// answering every problem found (file, object path, field, what is wrong).
// The pattern file is checked as it loads; the spawner checks itself against
// the pattern and entity assets when it is created, and a problem stops the
// game at start. Designer tools call the same functions.

#include "common/DataProblem.h"

namespace game {

class EntityAsset;
class PatternAsset;
class SpawnController;

// The pattern file on its own: keys Pattern1 … PatternN in order without
// gaps, weights and delays that make sense, follow-up patterns that exist,
// spawn places and destinations that a file can name, indicators with a pool.
DataProblems CheckPatternAsset(const PatternAsset& patternAsset);

// The spawner's own data (spawn points, areas, rates, difficulty bands) and
// how the patterns use it: every band's patterns exist, bands climb, every
// spawn point and area kind a pattern names is there. Either asset may be
// null (not given), which skips the checks that need it.
DataProblems CheckSpawnController(const SpawnController& spawner, const PatternAsset* patternAsset,
                                  const EntityAsset* entityAsset);

} // namespace game
