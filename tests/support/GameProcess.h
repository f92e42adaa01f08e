#pragma once
// Runs the real game executable from a test: it sits at the top of the build
// folder, above tests/. Output goes to a file so tests can read the log.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

inline std::filesystem::path GameExecutable() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path().parent_path() / "bolt-brawl";
}

struct GameRun {
    int exitCode = -1;
    std::string output; // stdout and stderr together
};

// Starts `arguments` (the first is the program) with stdout and stderr in
// `outputFile`, without waiting; -1 when it could not be started.
inline pid_t SpawnProgram(const std::vector<std::string>& arguments, const std::filesystem::path& outputFile) {
    std::vector<std::string> args = arguments;
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

// Runs `arguments` (the first is the program) and waits for it.
inline GameRun RunProgram(const std::vector<std::string>& arguments, const std::filesystem::path& outputFile) {
    GameRun run;
    const pid_t pid = SpawnProgram(arguments, outputFile);
    if (pid < 0) {
        return run;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(outputFile);
    std::ostringstream text;
    text << in.rdbuf();
    run.output = text.str();
    return run;
}

// Runs the game with `arguments` (without the program name).
inline GameRun RunGame(const std::vector<std::string>& arguments, const std::filesystem::path& outputFile) {
    std::vector<std::string> all{GameExecutable().string()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return RunProgram(all, outputFile);
}

} // namespace testsupport
