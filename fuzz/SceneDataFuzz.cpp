// Scene, template and configuration-asset data as a slip of a designer's hand
// or a broken disk may leave it. The bytes are built as a template (the format
// scenes share; templates and media it names come from the shipped data), and
// the same bytes are loaded as a configuration asset. Bad data may only end in
// a DataError; a crash, a sanitizer report, a hang or any other exception is
// a fault.

#include "FuzzSupport.h"

#include "app/GameTypes.h"

#include "engine/Core.h"

#include <filesystem>
#include <string>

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
    static const bool registered = (app::RegisterAllTypes(), true);
    (void)registered;
    const std::filesystem::path& root = DataFolder();
    // Templates and media stay loaded from one input to the next (sounds are
    // synthesised at load, which would cost more than the rest together); the
    // engine starts over now and then so loaded inputs do not pile up. Every
    // start-over synthesises the shipped sounds again (about a second under
    // the sanitizers), so it comes rarely: 8192 loaded inputs stay well under
    // a gigabyte.
    static std::uint64_t runs = 0;
    if (runs++ % 8192 == 0) {
        engine::Engine::Reset();
        engine::Assets::SetRoot(root);
        engine::Application::SetPersistentDataPath(fuzz::ScratchFolder("persistent"));
    }
    // A name of its own, so no earlier input is served from the asset cache.
    const std::string name = "Input" + std::to_string(runs);
    const std::filesystem::path file = root / "scenes" / (name + ".json");
    fuzz::WriteFile(file, fuzz::AsText(data, size));
    const std::string relative = "scenes/" + name + ".json";
    try {
        engine::Assets::LoadTemplate(relative);
    } catch (const engine::DataError&) {
    }
    try {
        engine::Assets::Load<engine::Asset>(relative);
    } catch (const engine::DataError&) {
    }
    std::filesystem::remove(file);
    return 0;
}
