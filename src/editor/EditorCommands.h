#pragma once
// bolt-brawl-editor: designer tools that work on the game's data outside the
// game. Each tool is a subcommand; adding one is a function that declares its
// options and returns what runs it, and one row in the table (EditorCommands.cpp).

#include <functional>

namespace CLI {
class App;
}

namespace editor {

// What a subcommand runs once its options are parsed: the process's exit code.
using CommandRun = std::function<int()>;

struct EditorCommand {
    const char* name;
    const char* summary;
    // Adds the subcommand's arguments and options to `command`.
    CommandRun (*setUp)(CLI::App& command);
};

// Parses the command line, runs the chosen subcommand and returns its exit
// code: 0 done, 1 failed, 2 bad data, or CLI11's code for a bad command line.
int RunEditor(int argc, char** argv);

} // namespace editor
