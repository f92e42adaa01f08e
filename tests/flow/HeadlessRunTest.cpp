// The real game, run headless over a scene with a save controller, leaves a
// valid save file in the folder given on its command line.

#include "FlowTest.h"

#include "flow/SaveFile.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// The game executable sits at the top of the build folder, above tests/.
std::filesystem::path GameExecutable() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path().parent_path() / "bolt-brawl";
}

int RunGame(const std::vector<std::string>& arguments) {
    std::vector<std::string> args = arguments;
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

using HeadlessRunTest = flowtest::DataFolderTest;

TEST_F(HeadlessRunTest, TheGameWritesASaveFileWhoseDigestChecks) {
    const std::filesystem::path game = GameExecutable();
    if (!std::filesystem::exists(game)) {
        GTEST_SKIP() << "the game executable is not built: " << game;
    }
    const std::filesystem::path folder = dataDir / "run";
    ASSERT_EQ(RunGame({game.string(), "--headless", "--frames", "3", "--seed", "1", "--assets", TEST_FIXTURES,
                       "--scene", "FlowSave", "--data-dir", folder.string()}),
              0);
    const std::string text = ReadFile(folder / "GameData.dat");
    const game::SaveGameData data = game::SaveFile::FromText(text);
    EXPECT_EQ(data.Version, engine::Application::Version());
    EXPECT_EQ(data.HashOfContents, game::SaveFile::Digest(text));
    EXPECT_EQ(data.HashOfContents.size(), 64u);
}

} // namespace
