#pragma once
// `bolt-brawl-editor fix`: the checks that have one right answer write it
// into the data files (the store pages from the project folder and the Apple
// id, …), atomically and keeping each file's member order and layout.
// Running it twice changes nothing the second time.

#include "EditorCommands.h"

#include <string>
#include <vector>

namespace editor {

CommandRun SetUpFixCommand(CLI::App& command);

struct FixReport {
    // "file: object 'path': field 'name': old -> new", one per change.
    std::vector<std::string> changes;
    // Why a change could not be made or written; the files are left as they were.
    std::vector<std::string> errors;
};
// Works out every change over the scenes of the data folder and writes the
// changed files unless `dryRun`.
FixReport FixDataFolder(bool dryRun);

} // namespace editor
