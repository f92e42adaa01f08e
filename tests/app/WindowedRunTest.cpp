// The game in a real window: under a virtual X server it opens its window,
// draws, and ends cleanly when asked to quit.

#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

bool HaveVirtualDisplay() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

TEST(WindowedRunTest, OpensAWindowDrawsAndExitsCleanly) {
    if (!std::filesystem::exists(testsupport::GameExecutable()) || !HaveVirtualDisplay()) {
        GTEST_SKIP() << "needs the game executable and xvfb-run";
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bolt-brawl-windowed-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path shot = folder / "window.png";
    // The test environment asks for offscreen video; the windowed run must not.
    // The system's GL driver keeps a few allocations to the end of the
    // process, which the leak checker of a sanitizer build would report as ours.
    const testsupport::GameRun run = testsupport::RunProgram(
        {"env", "-u", "SDL_VIDEODRIVER", "ASAN_OPTIONS=detect_leaks=0", "xvfb-run", "-a", "-s", "-screen 0 1280x720x24",
         testsupport::GameExecutable().string(), "--frames", "30", "--data-dir", folder.string(), "--screenshot",
         shot.string()},
        folder / "output.txt");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(" renderer, data in"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::exists(shot)) << run.output;
    std::filesystem::remove_all(folder);
}

} // namespace
