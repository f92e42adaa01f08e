/*
 * Rewrites the README.md beside the data folder from the credits asset and from what the Game
 * scene holds. The scene is read before the asset is loaded, so the engine reset that ends
 * WithScene cannot fall between loading the asset and using it. Setup then fills the generated
 * fields, the text is built, and the file is replaced last, so a failure in an earlier step leaves
 * it as it was.
 */
#include "CreditsCommand.h"

#include "CreditsDocument.h"
#include "DataFolder.h"

#include "flow/AssetController.h"
#include "flow/GameController.h"
#include "services/AudioAsset.h"

#include "engine/Application.h"
#include "engine/Core.h"
#include "engine/Files.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace editor {

namespace {

// The store pages and the sound table's clips, as the Game scene has them.
CreditsSources ReadSources() {
    // Everything is copied out as strings while the scene is loaded. If it cannot load, the
    // defaults stay: no controller and no clip names.
    CreditsSources sources;
    (void)WithScene("Game", [&] {
        if (const game::GameController* controller =
                engine::FindFirst<game::GameController>(engine::IncludeInactive::Yes)) {
            sources.hasGameController = true;
            sources.androidURL = controller->AndroidURL();
            sources.iOSURL = controller->AppleID() <= 0 ? "N/A" : controller->IOSURL();
        }
        const game::AssetController* assets =
            engine::FindFirst<game::AssetController>(engine::IncludeInactive::Yes);
        if (assets != nullptr && assets->AudioAsset) {
            for (const auto& [type, effect] : assets->AudioAsset->SoundEffectDictionary) {
                // Sound table entries without a clip add no name. For the others the folder and
                // extension are dropped, so a path ending in Jump.wav gives "Jump".
                if (effect.AudioClip) {
                    sources.soundClipNames.push_back(
                        std::filesystem::path(effect.AudioClip.Path()).stem().string());
                }
            }
        }
    });
    return sources;
}

} // namespace

std::string WriteCreditsDocument(const std::string& assetFile) {
    // The data path ends in the data folder; the project is the folder around it.
    std::filesystem::path dataPath = engine::Application::DataPath();
    // A path with a trailing separator has an empty file name. One parent step turns
    // "content/data/" into "content/data"; without it the next step would give the data folder,
    // not the project.
    if (!dataPath.has_filename()) {
        dataPath = dataPath.parent_path();
    }
    const std::filesystem::path project = dataPath.parent_path();
    const std::filesystem::path readme = project / "README.md";
    if (!std::filesystem::is_regular_file(readme)) {
        return "no " + readme.string() + " next to the data folder: nothing written";
    }
    const CreditsSources sources = ReadSources();
    BitbucketAsset* asset = nullptr;
    try {
        asset = engine::Assets::Load<BitbucketAsset>(assetFile);
    } catch (const engine::DataError& e) {
        return e.what();
    }
    Setup(*asset, project.filename().string(), sources);
    const std::string document = BuildCreditsDocument(*asset, sources);
    if (const engine::Result<void> written = engine::Files::WriteAtomically(readme, document); !written) {
        return written.Error().Message();
    }
    return {};
}

CommandRun SetUpCreditsCommand(CLI::App& command) {
    // The option writes into this string during parsing, and the callable shares it, so it must
    // outlive this function.
    auto asset = std::make_shared<std::string>(kCreditsAsset);
    command.add_option("--asset", *asset, "The credits asset, relative to the data folder");
    return [asset] {
        if (const std::string error = WriteCreditsDocument(*asset); !error.empty()) {
            std::fprintf(stderr, "bolt-brawl-editor: %s\n", error.c_str());
            return 1;
        }
        std::printf("wrote %s\n",
                    (engine::Application::DataPath().parent_path() / "README.md").string().c_str());
        return 0;
    };
}

} // namespace editor
