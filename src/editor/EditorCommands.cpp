/*
 * Offers the commands of one table as subcommands and runs the chosen one. Parsing merely records
 * the choice; the command runs after the engine is headless, the data root is set and the types
 * are registered. Its own result becomes the exit code, while a DataError that escapes it gives 2.
 */
#include "EditorCommands.h"

#include "BitbucketAsset.h"
#include "ComparePicturesCommand.h"
#include "CreditsCommand.h"
#include "FixCommand.h"
#include "NamesCommand.h"
#include "SoundsCommand.h"
#include "ValidateCommand.h"

#include "app/GameTypes.h"

#include "engine/Application.h"
#include "engine/Core.h"
#include "engine/audio/Audio.h"

#include <CLI/CLI.hpp>

#include <iterator>

namespace editor {

namespace {

// Each row holds the name typed, the help text and the function that declares the options and
// returns the work to run.
constexpr EditorCommand kCommands[] = {
    {"sounds", "Render every sound recipe and the music to WAV files, as the game plays them",
     &SetUpSoundsCommand},
    {"validate", "Check every data file and scene as the game does; list each problem with file, object and field",
     &SetUpValidateCommand},
    {"fix", "Write the values the checks can work out (store pages, ...) into the data files", &SetUpFixCommand},
    {"credits", "Write the content project's README.md from the credits asset (config/BitbucketAsset.json)",
     &SetUpCreditsCommand},
    {"names", "Print the ad unit names and store pages, and copy them to the clipboard", &SetUpNamesCommand},
    {"compare-pictures", "Tell whether two screenshots show the same picture, within what the eye cannot see",
     &SetUpComparePicturesCommand},
};

} // namespace

int RunEditor(int argc, char** argv) {
    CLI::App cli{"Bolt Brawl editor: tools for the game's data."};
    cli.set_version_flag("--version", engine::Application::Version());
    cli.require_subcommand(1);
    std::string assets;
    cli.add_option("--assets", assets, "Folder of the game's data (default: found next to the executable)");
    CommandRun run;
    for (const EditorCommand& command : kCommands) {
        CLI::App* sub = cli.add_subcommand(command.name, command.summary);
        CommandRun setUp = command.setUp(*sub);
        // `run` is captured by reference because it is filled during parsing; `setUp` is copied
        // because it ends with this loop pass.
        sub->callback([&run, setUp] { run = setUp; });
    }
    // The macro returns from this function on a parse error, --help or --version, so none of the
    // engine set-up below happens then.
    CLI11_PARSE(cli, argc, argv);

    engine::Engine::SetHeadless(true);
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    if (!assets.empty()) {
        engine::Assets::SetRoot(assets);
    }
    app::RegisterAllTypes();
    BitbucketAsset::RegisterTypes();
    int exitCode = 1;
    try {
        exitCode = run ? run() : 1;
    } catch (const engine::DataError& e) {
        std::fprintf(stderr, "bolt-brawl-editor: %s\n", e.what());
        exitCode = 2;
    }
    engine::Engine::Reset();
    engine::AudioDevice::Close();
    return exitCode;
}

} // namespace editor
