// One save of a played-in record: JSON text twice, the digest, and the atomic
// write with its flush to the disk. Pair with Save/SaveText to see what the
// disk costs next to the text and the digest.

#include "AllocationCounter.h"

#include "save/SaveFile.h"
#include "save/SaveGameController.h"

#include "engine/Core.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

// A record as a few weeks of play leave it.
void FillRecord(game::SaveGameData& data) {
    data.Score = 57;
    data.HighScore = 1234;
    data.GamePlayCounter = 311;
    data.GameOverScoreList = {57, 120, 98, 1234, 4, 66, 71, 230, 12, 9};
    data.BackgroundMusicVolume = 0.65f;
    data.SoundEffectsVolume = 0.8f;
    data.AgeRangeType = 2;
    data.Coin = 4821;
    data.CurrentEquippedShopItem = 7;
    for (std::size_t i = 0; i < data.OwnShopItemArray.size(); i += 3) {
        data.OwnShopItemArray[i] = true;
    }
    data.AdAction = "show";
}

std::filesystem::path TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bolt-brawl-bench-XXXXXX").string();
    return ::mkdtemp(pattern.data());
}

void SaveGame(benchmark::State& state) {
    engine::Engine::Reset();
    engine::Engine::SetHeadless(true);
    const std::filesystem::path folder = TemporaryFolder();
    engine::Application::SetPersistentDataPath(folder);
    auto* save = engine::SceneObject::Create("Save Game")->AddComponent<game::SaveGameController>();
    FillRecord(save->SaveGameData());
    std::uint64_t allocations = 0;
    std::uint64_t saves = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        save->SaveGameData().Coin++;
        if (save->SaveGame() != game::SaveGameController::SaveResult::Written) {
            state.SkipWithError("the save failed");
            break;
        }
        allocations += scope.Count();
        saves++;
    }
    state.counters["allocs_per_save"] =
        saves > 0 ? static_cast<double>(allocations) / static_cast<double>(saves) : 0;
    engine::Engine::Reset();
    std::filesystem::remove_all(folder);
}

void SaveText(benchmark::State& state) {
    game::SaveGameData data;
    FillRecord(data);
    for (auto _ : state) {
        data.HashOfContents = game::SaveFile::Digest(game::SaveFile::ToText(data));
        benchmark::DoNotOptimize(game::SaveFile::ToText(data));
    }
}

} // namespace

BENCHMARK(SaveGame)
    ->Name("Save/SaveGame")
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(SaveText)
    ->Name("Save/SaveText")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
