#pragma once
// `bolt-brawl-editor validate`: every check of the game's data over the whole
// data folder (the same checks the game makes when it loads), each problem
// with its file, object and field; exit code 2 on any.

#include "EditorCommands.h"

#include <string>
#include <vector>

namespace editor {

CommandRun SetUpValidateCommand(CLI::App& command);

// The problems of the data folder, one line each; empty when it is sound.
std::vector<std::string> ValidateDataFolder();

} // namespace editor
