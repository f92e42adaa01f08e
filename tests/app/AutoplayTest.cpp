// The whole game played end to end by the autopilot, headless: through the
// menus into games, weapons picked up, bots finished, coins collected, at
// least one game over, and nothing going wrong on the way.

#include "support/GameProcess.h"

#include "save/SaveFile.h"

#include "engine/Data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AutoplayTest, TheAutopilotPlaysWholeGamesThroughTheMenus) {
    if (!std::filesystem::exists(testsupport::GameExecutable())) {
        GTEST_SKIP() << "the game executable is not built";
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "bolt-brawl-autoplay-XXXXXX").string();
    const std::filesystem::path folder = ::mkdtemp(pattern.data());
    const testsupport::GameRun run =
        testsupport::RunGame({"--headless", "--autoplay", "--seed", "1", "--frames", "30000", "--data-dir",
                              (folder / "data").string(), "--report", (folder / "report.json").string()},
                             folder / "output.txt");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // Nothing went wrong, and the sanitizers of a checked build saw nothing either.
    for (const char* trouble : {"[error]", "[exception]", "runtime error", "ERROR: AddressSanitizer"}) {
        EXPECT_EQ(run.output.find(trouble), std::string::npos) << trouble << " in:\n" << run.output;
    }
    EXPECT_NE(run.output.find("Autopilot: game 1 over with score"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Autopilot: game 2 started"), std::string::npos) << "games follow one another";
    EXPECT_NE(run.output.find("Autopilot: picked up a weapon"), std::string::npos) << run.output;

    const std::string text = ReadFile(folder / "data" / "GameData.dat");
    const game::SaveGameData save = game::SaveFile::FromText(text);
    EXPECT_EQ(save.HashOfContents, game::SaveFile::Digest(text));
    ASSERT_FALSE(save.GameOverScoreList.empty());
    // Points come only from bots finished by the robot's weapon.
    EXPECT_GT(save.HighScore, 0);
    EXPECT_EQ(save.HighScore,
              *std::max_element(save.GameOverScoreList.begin(), save.GameOverScoreList.end()));
    EXPECT_GT(save.Coin, 0) << "bolt coins collected";
    EXPECT_GE(save.GamePlayCounter, 2);

    // The games grow harder as their scores climb: the report shows the
    // difficulty bands entered and the patterns that came, and every life
    // lost has a cause.
    const engine::DataDocument report = engine::DataDocument::Parse(ReadFile(folder / "report.json"), "report");
    const engine::DataNode games = report.Root().Member("games");
    ASSERT_GE(games.Size(), 2u);
    std::vector<std::int64_t> bands;
    std::vector<std::string> patterns;
    for (std::size_t i = 0; i < games.Size(); ++i) {
        const engine::DataNode game = games[i];
        for (std::size_t b = 0; b < game.Member("bands").Size(); ++b) {
            bands.push_back(*game.Member("bands")[b].Int64());
        }
        ASSERT_EQ(game.Member("band_seconds").Size(), game.Member("bands").Size());
        for (const engine::DataMember& pattern : game.Member("patterns").Members()) {
            patterns.emplace_back(pattern.key);
        }
        std::int64_t deaths = 0;
        for (const engine::DataMember& cause : game.Member("deaths").Members()) {
            deaths += *cause.value.Int64();
            EXPECT_NE(cause.key, "Unknown");
        }
        EXPECT_EQ(deaths, *game.Member("lives_lost").Int64()) << "game " << i;
        if (i + 1 < games.Size()) {
            EXPECT_EQ(*game.Member("lives_lost").Int64(), 2) << "a game over takes both lives, game " << i;
        }
    }
    std::sort(bands.begin(), bands.end());
    std::sort(patterns.begin(), patterns.end());
    EXPECT_GE(std::unique(bands.begin(), bands.end()) - bands.begin(), 3);
    EXPECT_GE(std::unique(patterns.begin(), patterns.end()) - patterns.begin(), 6);

    std::filesystem::remove_all(folder);
}

// From the default start the main scene is read on a worker thread while
// headless frames run on. Two runs with one seed must still play the same
// games, also when the machine is too busy to read the scene in time.
TEST(AutoplayTest, SeededRunsFromTheLoadingSceneRepeatExactlyOnABusyMachine) {
    if (!std::filesystem::exists(testsupport::GameExecutable())) {
        GTEST_SKIP() << "the game executable is not built";
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "bolt-brawl-repeat-XXXXXX").string();
    const std::filesystem::path folder = ::mkdtemp(pattern.data());
    std::atomic<bool> busy{true};
    std::vector<std::thread> burners;
    for (int i = 0; i < 4; ++i) {
        burners.emplace_back([&busy] {
            volatile std::uint64_t spins = 0;
            while (busy.load(std::memory_order_relaxed)) {
                spins = spins + 1;
            }
        });
    }
    testsupport::GameRun runs[2];
    std::vector<std::thread> games;
    for (int i = 0; i < 2; ++i) {
        games.emplace_back([&runs, &folder, i] {
            const std::filesystem::path run = folder / std::to_string(i);
            std::filesystem::create_directories(run);
            runs[i] = testsupport::RunGame({"--headless", "--autoplay", "--seed", "7", "--frames", "15000",
                                            "--data-dir", (run / "data").string()},
                                           run / "output.txt");
        });
    }
    for (std::thread& game : games) {
        game.join();
    }
    busy = false;
    for (std::thread& burner : burners) {
        burner.join();
    }
    ASSERT_EQ(runs[0].exitCode, 0) << runs[0].output;
    ASSERT_EQ(runs[1].exitCode, 0) << runs[1].output;
    const std::string first = ReadFile(folder / "0" / "data" / "GameData.dat");
    ASSERT_FALSE(first.empty());
    EXPECT_FALSE(game::SaveFile::FromText(first).GameOverScoreList.empty()) << "a whole game was played";
    EXPECT_EQ(first, ReadFile(folder / "1" / "data" / "GameData.dat"));
    std::filesystem::remove_all(folder);
}

} // namespace
