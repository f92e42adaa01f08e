#include "ValidateCommand.h"

#include "DataFolder.h"

#include "app/DataChecks.h"

#include "engine/Assets.h"
#include "engine/Core.h"
#include "engine/Data.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>

namespace editor {

namespace {

void AddProblems(std::vector<std::string>& lines, const game::DataProblems& problems) {
    for (const game::DataProblem& problem : problems) {
        lines.push_back(problem.Text());
    }
}

// A file that is not a scene: templates are built (dormant), configuration
// assets loaded and checked; other data (no "type") is read by whoever uses it.
void CheckFile(const std::string& file, std::vector<std::string>& lines) {
    try {
        if (file.starts_with("templates/")) {
            (void)engine::Assets::LoadTemplate(file);
            return;
        }
        const engine::DataDocument document = engine::Assets::ReadDocument(file);
        if (!document.Root().Member("type").IsString()) {
            return;
        }
        const engine::Asset* asset = engine::Assets::Load(engine::Asset::StaticType(), file);
        AddProblems(lines, app::CheckAsset(*asset));
    } catch (const engine::DataError& e) {
        lines.emplace_back(e.what());
    }
}

int RunValidate() {
    const std::vector<std::string> files = DataFileList();
    const std::vector<std::string> scenes = SceneNames();
    const std::vector<std::string> lines = ValidateDataFolder();
    for (const std::string& line : lines) {
        std::printf("%s\n", line.c_str());
    }
    if (!lines.empty()) {
        std::printf("%zu problem(s) in %s\n", lines.size(), engine::Assets::Root().string().c_str());
        return 2;
    }
    std::printf("no problems: %zu data files, %zu scenes in %s\n", files.size(), scenes.size(),
                engine::Assets::Root().string().c_str());
    return 0;
}

} // namespace

std::vector<std::string> ValidateDataFolder() {
    std::vector<std::string> lines;
    for (const std::string& file : DataFileList()) {
        if (!file.starts_with("scenes/")) {
            CheckFile(file, lines);
        }
    }
    engine::Engine::Reset();
    for (const std::string& scene : SceneNames()) {
        const std::string error = WithScene(scene, [&] {
            AddProblems(lines, app::CheckScene(engine::SceneManager::ActiveScene()));
            // A part of the game that refused its data when it was created has
            // logged why; the run would have stopped there.
            if (engine::Engine::QuitRequested() && engine::Engine::ExitCode() != 0) {
                lines.push_back("scenes/" + scene + ".json: the game stops at load (the errors above say why)");
            }
        });
        if (!error.empty()) {
            lines.push_back(error);
        }
    }
    // A broken file is met again by every scene that loads it: say it once.
    std::vector<std::string> once;
    for (std::string& line : lines) {
        if (std::find(once.begin(), once.end(), line) == once.end()) {
            once.push_back(std::move(line));
        }
    }
    return once;
}

CommandRun SetUpValidateCommand(CLI::App& command) {
    (void)command;
    return [] { return RunValidate(); };
}

} // namespace editor
