#pragma once
// `bolt-brawl-editor sounds DIR [--measure]`: writes every sound the game
// plays to DIR as a WAV file, and with --measure prints the figures sounds
// are balanced by.

#include "EditorCommands.h"

namespace editor {

CommandRun SetUpSoundsCommand(CLI::App& command);

} // namespace editor
