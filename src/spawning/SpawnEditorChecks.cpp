/*
 * Compares the pattern file and the spawner with what a designer can see, and answers each
 * difference as a place, a JSON value and a reason. The two Resets functions search and change
 * nothing; writing is left to their caller. The two Check functions run the same search and pass
 * it through ToProblems, so a rule added to a Resets function is reported as well without further
 * work.
 */
#include "SpawnEditorChecks.h"

#include "PatternAsset.h"
#include "SpawnController.h"

#include "engine/Enums.h"
#include "engine/SceneObject.h"

namespace game {

namespace {

using Steps = std::vector<engine::DataPathStep>;

// Takes the path by value, so the caller's path stays as it was and can be the start of several
// longer ones.
Steps Then(Steps steps, engine::DataPathStep step) {
    steps.push_back(std::move(step));
    return steps;
}

// Nothing is escaped, so the text must hold no quotes or backslashes; enum names meet this.
std::string Quoted(const char* text) { return std::string("\"") + text + "\""; }

// Joins object and member into one readable path. The value to write is not carried over as a
// field of its own.
DataProblems ToProblems(const std::vector<SpawnDataReset>& resets, const std::string& file,
                        const std::string& objectPath) {
    DataProblems problems;
    for (const SpawnDataReset& reset : resets) {
        Steps field = reset.object;
        field.emplace_back(reset.member);
        problems.push_back(
            {file, objectPath, engine::DataPathText(field), reset.problem + " (bolt-brawl-editor fix writes it)"});
    }
    return problems;
}

} // namespace

// Values are compared exactly, so a hidden delay of 0.001 is reported too. One pattern can give
// several resets, one for each hidden value it still holds.
std::vector<SpawnDataReset> HiddenPatternFeatureResets(const PatternAsset& asset) {
    std::vector<SpawnDataReset> resets;
    const auto& entries = asset.PatternDictionary.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const PatternData& pattern = entries[i].second;
        // For the third pattern the path is PatternDictionary, 2, value. The index is the place in
        // Entries(), so it fits the file only while both keep the same order.
        const Steps value{std::string("PatternDictionary"), i, std::string("value")};
        if (asset.HideGlobalTimerDelay && pattern.GlobalSpawnBufferDelay != 0.0f) {
            resets.push_back({value, "GlobalSpawnBufferDelay", "0", "is hidden by HideGlobalTimerDelay and must be 0"});
        }
        if (asset.HidePatternCompatibility && !pattern.PatternCompatibilityList.empty()) {
            resets.push_back({value, "PatternCompatibilityList", "[]",
                              "is hidden by HidePatternCompatibility and must be empty"});
        }
        if (asset.HidePatternProbability && pattern.PatternProbabilityValue != 1.0f) {
            resets.push_back({value, "PatternProbabilityValue", "1", "is hidden by HidePatternProbability and must be 1"});
        }
        for (std::size_t p = 0; p < pattern.SpawnPointDataList.size(); ++p) {
            const PatternSpawnPointData& place = pattern.SpawnPointDataList[p];
            const Steps placeSteps = Then(Then(value, "SpawnPointDataList"), p);
            if (asset.HideSpawnPointOffset && (place.SpawnPointOffset.x != 0.0f || place.SpawnPointOffset.y != 0.0f)) {
                resets.push_back({placeSteps, "SpawnPointOffset", "[0, 0]",
                                  "is hidden by HideSpawnPointOffset and must be (0, 0)"});
            }
            for (std::size_t e = 0; e < place.PatternEntityDataList.size(); ++e) {
                const PatternEntityData& entity = place.PatternEntityDataList[e];
                const Steps entitySteps = Then(Then(placeSteps, "PatternEntityDataList"), e);
                if (asset.HideSpawnPointEntityDelay && entity.EntityDelay != 0.0f) {
                    resets.push_back({entitySteps, "EntityDelay", "0",
                                      "is hidden by HideSpawnPointEntityDelay and must be 0"});
                }
                if (asset.HideSpawnPointEntityPos && (entity.EntityPosition.x != 0.0f || entity.EntityPosition.y != 0.0f)) {
                    resets.push_back({entitySteps, "EntityPosition", "[0, 0]",
                                      "is hidden by HideSpawnPointEntityPos and must be (0, 0)"});
                }
                if (asset.HideEntityDestination && entity.DestinationType != EditorSpawnPointType::Player) {
                    resets.push_back({entitySteps, "DestinationType", Quoted("Player"),
                                      "is hidden by HideEntityDestination and must be Player"});
                }
            }
        }
    }
    return resets;
}

// Bands are matched with the enum's values in the order EnumValues gives them. The loop ends with
// the shorter list, so bands past the last name are not looked at.
std::vector<SpawnDataReset> DifficultyNumberingResets(const SpawnController& spawner) {
    std::vector<SpawnDataReset> resets;
    const auto& bands = spawner.ScoreDifficultyDataList();
    const std::vector<DifficultyLevelType> names = engine::EnumValues<DifficultyLevelType>();
    for (std::size_t i = 0; i < bands.size() && i < names.size(); ++i) {
        if (bands[i].DifficultyLevelType != names[i]) {
            resets.push_back({{std::string("_scoreDifficultyDataList"), i}, "DifficultyLevelType",
                              Quoted(engine::EnumName(names[i])),
                              std::string("is named by the band's place: ") + engine::EnumName(names[i])});
        }
    }
    const auto& levels = spawner.LevelDifficultyDataList();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Places count from 0 and levels from 1. If levels 1, 2, 3 lose the middle one, the entry
        // at index 1 still says 3 and gets a reset to 2.
        const int number = static_cast<int>(i) + 1;
        if (levels[i].Level != number) {
            resets.push_back({{std::string("_levelDifficultyDataList"), i}, "Level", std::to_string(number),
                              "is numbered by the entry's place: " + std::to_string(number)});
        }
    }
    return resets;
}

// The object path is empty because patterns are addressed from the file's root, not through a
// scene object.
DataProblems CheckHiddenPatternFeatures(const PatternAsset& patternAsset) {
    return ToProblems(HiddenPatternFeatureResets(patternAsset), patternAsset.Path(), "");
}

DataProblems CheckDifficultyNumbering(const SpawnController& spawner, const std::string& file) {
    return ToProblems(DifficultyNumberingResets(spawner), file, spawner.Object().Path());
}

} // namespace game
