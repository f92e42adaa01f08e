// Scene, template and configuration-asset data as a slip of a designer's hand
// or a broken disk may leave it. The bytes are built as a scene (templates and
// media it names come from the shipped data), the built objects are copied,
// and the same bytes are loaded as a configuration asset. Bad data may only
// end in a DataError; a crash, a sanitizer report, a hang or any other
// exception is a fault.

#include "FuzzSupport.h"

#include "engine/Core.h"
#include "engine/SceneBuilder.h"

#include <filesystem>

namespace {

// A data folder that is the shipped one except for its scenes: every other
// entry links to the shipped data, and scenes/ holds only the input.
const std::filesystem::path& DataFolder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path& root = fuzz::ScratchFolder("data");
        const std::filesystem::path shipped = engine::Assets::FindDefaultRoot();
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(shipped, error)) {
            if (entry.path().filename() != "scenes") {
                std::filesystem::create_directory_symlink(std::filesystem::absolute(entry.path()),
                                                          root / entry.path().filename(), error);
            }
        }
        std::filesystem::create_directory(root / "scenes");
        return root;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::PrepareEngine();
    const std::filesystem::path& root = DataFolder();
    engine::Engine::Reset();
    engine::Assets::SetRoot(root);
    engine::Application::SetPersistentDataPath(fuzz::ScratchFolder("persistent"));
    fuzz::WriteFile(root / "scenes" / "Input.json", fuzz::AsText(data, size));
    try {
        for (engine::SceneObject* built : engine::SceneBuilder::BuildScene("Input")) {
            engine::SceneBuilder::Clone(*built);
        }
    } catch (const engine::DataError&) {
    }
    try {
        engine::Assets::Load<engine::Asset>("scenes/Input.json");
    } catch (const engine::DataError&) {
    }
    engine::Engine::Reset();
    return 0;
}
