// A save of a played-in record, split the way the game splits it: the frame's
// share (the text into a reused buffer, its digest, the hand-over to the
// writer; no file-system call, no allocation once warm) and the writer
// thread's (temporary file, flush, rename, folder flush). Save/SaveText is the
// text and digest alone.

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

void SaveGameMainThread(benchmark::State& state) {
    engine::Engine::Reset();
    engine::Engine::SetHeadless(true);
    const std::filesystem::path folder = TemporaryFolder();
    engine::Application::SetPersistentDataPath(folder);
    auto* save = engine::SceneObject::Create("Save Game")->AddComponent<game::SaveGameController>();
    FillRecord(save->SaveGameData());
    // Warm: the buffers that take turns between the frame and the writer have held a save.
    for (int i = 0; i < 4; ++i) {
        if (save->SaveGame() != game::SaveGameController::SaveResult::Queued || !save->WaitForSaves()) {
            state.SkipWithError("the save failed");
            return;
        }
    }
    std::uint64_t allocations = 0;
    std::uint64_t saves = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        save->SaveGameData().Coin++;
        if (save->SaveGame() != game::SaveGameController::SaveResult::Queued) {
            state.SkipWithError("the save was not handed over");
            break;
        }
        allocations += scope.ThreadCount();
        saves++;
    }
    if (!save->WaitForSaves()) {
        state.SkipWithError("the writer failed");
    }
    state.counters["allocs_per_save"] =
        saves > 0 ? static_cast<double>(allocations) / static_cast<double>(saves) : 0;
    engine::Engine::Reset();
    std::filesystem::remove_all(folder);
}

void SaveGameWriter(benchmark::State& state) {
    const std::filesystem::path folder = TemporaryFolder();
    game::SaveGameData data;
    FillRecord(data);
    data.HashOfContents = game::SaveFile::Digest(game::SaveFile::ToText(data));
    const std::string text = game::SaveFile::ToText(data);
    const std::filesystem::path file = folder / "GameData.dat";
    for (auto _ : state) {
        if (game::SaveFile::WriteAtomically(file, text)) {
            state.SkipWithError("the write failed");
            break;
        }
    }
    std::filesystem::remove_all(folder);
}

void SaveText(benchmark::State& state) {
    game::SaveGameData data;
    FillRecord(data);
    std::string text;
    for (auto _ : state) {
        game::SaveFile::WriteText(data, text);
        benchmark::DoNotOptimize(game::SaveFile::DigestOf(text));
    }
}

} // namespace

BENCHMARK(SaveGameMainThread)
    ->Name("Save/SaveGame/MainThread")
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(SaveGameWriter)
    ->Name("Save/SaveGame/Writer")
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(SaveText)
    ->Name("Save/SaveText")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
