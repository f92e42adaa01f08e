/*
 * Lists the data folder's JSON files and scenes, and runs a function while one scene is loaded.
 * SceneNames filters the sorted list from DataFileList, so both orders come from that one sort.
 */
#include "DataFolder.h"

#include "engine/Assets.h"
#include "engine/Core.h"

#include <algorithm>
#include <filesystem>

namespace editor {

std::vector<std::string> DataFileList() {
    std::vector<std::string> files;
    const std::filesystem::path root = engine::Assets::Root();
    std::error_code error;
    // A folder that cannot be opened ends the walk without throwing, and the files found so far
    // are returned.
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file() && it->path().extension() == ".json") {
            files.push_back(std::filesystem::relative(it->path(), root).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> SceneNames() {
    std::vector<std::string> names;
    for (const std::string& file : DataFileList()) {
        if (file.starts_with("scenes/") && file.find('/', 7) == std::string::npos) {
            // Drops the 7 characters of "scenes/" and the 5 of ".json": "scenes/Game.json" has 16,
            // which leaves the 4 of "Game".
            names.push_back(file.substr(7, file.size() - 7 - 5));
        }
    }
    return names;
}

std::string WithScene(const std::string& name, const std::function<void()>& use) {
    std::string error;
    try {
        engine::SceneManager::LoadSceneNow(name);
        use();
    } catch (const engine::DataError& e) {
        error = e.what();
    }
    engine::Engine::Reset();
    return error;
}

} // namespace editor
