// bolt-brawl-editor: the designer tools. See --help for the subcommands.

#include "EditorCommands.h"

int main(int argc, char** argv) {
    return editor::RunEditor(argc, argv);
}
