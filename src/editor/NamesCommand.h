#pragma once
// `bolt-brawl-editor names [WHICH]`: the texts a designer pastes into other
// tools (the ad unit names, the store pages), printed and, when a display is
// there, copied to the clipboard.

#include "EditorCommands.h"

#include <string>
#include <vector>

namespace editor {

CommandRun SetUpNamesCommand(CLI::App& command);

struct NamedText {
    const char* which; // the command-line word
    std::string label;
    std::string text;
};
// Every name, from the product name and the game controller of the Game scene.
std::vector<NamedText> DesignerNames();

} // namespace editor
