// Faults in spawn data are found at start, each named by file and field.

#include "spawning/SpawnFixture.h"

#include "spawning/PatternAsset.h"
#include "spawning/SpawnDataChecks.h"

#include <algorithm>
#include <functional>

namespace {

using game::DataProblems;

// Looks for an exact field path anywhere in the list. Further problems do not matter, since one
// edit may give rise to several.
bool Names(const DataProblems& problems, const std::string& field) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const game::DataProblem& problem) { return problem.field == field; });
}

// Used only in failure messages, to show what was reported in place of the expected field.
std::string Fields(const DataProblems& problems) {
    std::string text;
    for (const game::DataProblem& problem : problems) {
        text += "\n  " + problem.Text();
    }
    return text;
}

// Checks spawn data at three points: an asset built in memory and then broken by one edit, a
// pattern file that must fail while loading, and a whole scene whose spawner must stop the game at
// start. In each of them the test looks for the path of the faulty field, not just for a failure.
class SpawnDataChecksTest : public spawntest::SpawnTest {};

TEST_F(SpawnDataChecksTest, APatternFileIsRefusedForEachFault) {
    using Edit = std::function<void(game::PatternAsset&)>;
    struct Case {
        const char* name;
        Edit edit;
        const char* field;
    };
    const auto place = [](game::PatternAsset& asset) -> game::PatternSpawnPointData& {
        // A reference into the asset, so an edit made through it changes the very data being
        // checked. It needs a first pattern with at least one spawn place, which the loop below
        // sets up before any edit runs.
        return asset.PatternDictionary.Entries()[0].second.SpawnPointDataList[0];
    };
    const auto entity = [place](game::PatternAsset& asset) -> game::PatternEntityData& {
        return place(asset).PatternEntityDataList[0];
    };
    const Case cases[] = {
        {"a gap in the numbering",
         [](game::PatternAsset& asset) { asset.PatternDictionary.Entries()[1].first = game::PatternNumber(3); },
         "PatternDictionary[1].key"},
        {"a negative weight",
         [](game::PatternAsset& asset) { asset.PatternDictionary.Entries()[1].second.PatternProbabilityValue = -1; },
         "PatternDictionary[1].value.PatternProbabilityValue"},
        {"a follower that is not there",
         [](game::PatternAsset& asset) {
             game::PatternData& data = asset.PatternDictionary.Entries()[0].second;
             data.PatternCompatibilityEnabled = true;
             // The asset holds only patterns 1 and 2, so a follower numbered 7 points at nothing.
             data.PatternCompatibilityList = {game::PatternNumber(7)};
         },
         "PatternDictionary[0].value.PatternCompatibilityList[0]"},
        {"a transform the file cannot name",
         [place](game::PatternAsset& asset) { place(asset).SpawnPointType = game::EditorSpawnPointType::Transform; },
         "PatternDictionary[0].value.SpawnPointDataList[0].SpawnPointType"},
        {"an area that excludes itself",
         [place](game::PatternAsset& asset) {
             // Neither area is set here, so the chosen and the excluded one both keep their
             // defaults, and the case relies on those being the same.
             place(asset).PatternSpawnPointType = game::PatternSpawnPointType::SpawnPointArea;
             place(asset).ExcludeSpawnPointArea = true;
         },
         "PatternDictionary[0].value.SpawnPointDataList[0].ExcludingSpawnPointArea"},
        {"a warning without its pool",
         [entity](game::PatternAsset& asset) { entity(asset).UseIndicator = true; },
         "PatternDictionary[0].value.SpawnPointDataList[0].PatternEntityDataList[0].IndicatorObjectType"},
        {"a negative delay",
         [entity](game::PatternAsset& asset) { entity(asset).EntityDelay = -2.0f; },
         "PatternDictionary[0].value.SpawnPointDataList[0].PatternEntityDataList[0].EntityDelay"},
        {"a special place among excluded spawn points",
         [place](game::PatternAsset& asset) {
             place(asset).ExcludingSpawnPointList = {game::EditorSpawnPointType::Player};
         },
         "PatternDictionary[0].value.SpawnPointDataList[0].ExcludingSpawnPointList[0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new asset for each case, so one fault cannot carry over into the next.
        game::PatternAsset asset;
        asset.PatternDictionary[game::PatternNumber(1)].SpawnPointDataList.resize(1);
        // Works only after the line above, which creates the spawn place that this helper reaches
        // into.
        place(asset).PatternEntityDataList.resize(1);
        // Indexing is enough to insert a second pattern with default values; the numbering and
        // weight cases edit that entry.
        asset.PatternDictionary[game::PatternNumber(2)];
        // The unedited asset has to give no problems, or a field found afterwards could not be put
        // down to the edit.
        ASSERT_TRUE(game::CheckPatternAsset(asset).empty());
        c.edit(asset);
        const DataProblems problems = game::CheckPatternAsset(asset);
        EXPECT_TRUE(Names(problems, c.field)) << Fields(problems);
    }
    engine::Assets::SetRoot(std::filesystem::path(TEST_FIXTURES) / "arena");
    try {
        // The check has to run as part of loading, so a bad file throws before any spawner can use
        // it.
        engine::Assets::Load<game::PatternAsset>("config/BadKeys.json");
        ADD_FAILURE() << "a file whose first pattern is Pattern2 loaded";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(e.File(), "config/BadKeys.json");
        EXPECT_EQ(e.Field(), "PatternDictionary[0].key");
    }
}

TEST_F(SpawnDataChecksTest, TheSpawnerIsRefusedAtStartForItsOwnFaultsAndThosePatternsMeetInIt) {
    testsupport::LogCapture log;
    // A broken spawner does not throw here: the scene loads, and the refusal shows as a request to
    // quit with exit code 2.
    Load("BrokenSpawner");
    EXPECT_TRUE(engine::Engine::QuitRequested());
    EXPECT_EQ(engine::Engine::ExitCode(), 2);
    // Runs the same check directly to get the list of problems, since the start itself leaves only
    // log lines.
    const DataProblems problems =
        game::CheckSpawnController(*spawner, game::SpawnController::CurrentPatternAsset(), nullptr);
    // These fields must be among the problems but need not be all of them. Some belong to the
    // spawner, others to patterns that are faulty only together with it.
    for (const char* field : {
             "_basePatternSpawnRate",
             "_spawnPointDataList[2]._spawnPointType",
             "_spawnPointAreaBoundsList[0]",
             "_scoreDifficultyDataList[0].PatternList[0]",
             "_scoreDifficultyDataList[0].PatternList",
             "_scoreDifficultyDataList[1].ScoreRange",
             "PatternDictionary[0].value.SpawnPointDataList[0].SpawnPointType",
             "PatternDictionary[1].value.SpawnPointDataList[0].SpawnPointArea",
             "PatternDictionary[1].value.SpawnPointDataList[0].PatternEntityDataList[0].DestinationType",
         }) {
        EXPECT_TRUE(Names(problems, field)) << field << Fields(problems);
    }
    // One error for each problem and one more on top, so nine problems would make ten. Counted
    // before the game starts, so nothing logged later can change it.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), static_cast<int>(problems.size()) + 1);
    // Refused data spawns nothing, however long the game runs.
    world->StartGame();
    // Two seconds at 60 frames a second.
    Frames(120);
    EXPECT_TRUE(spawner->PatternSpawnTimers().empty());
}

} // namespace
