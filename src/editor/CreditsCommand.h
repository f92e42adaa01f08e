#pragma once
// `bolt-brawl-editor credits`: writes the content project's README.md (the
// folder that holds the data folder) from the credits asset. It only
// overwrites a README.md that is there, and never half of one.

#include "EditorCommands.h"

#include <string>

namespace editor {

CommandRun SetUpCreditsCommand(CLI::App& command);

inline constexpr const char* kCreditsAsset = "config/BitbucketAsset.json";

// Writes the document; empty on success, otherwise why nothing was written.
std::string WriteCreditsDocument(const std::string& assetFile);

} // namespace editor
