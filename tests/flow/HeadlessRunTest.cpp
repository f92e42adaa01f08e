// The real game, run headless over a scene with a save controller, leaves a
// valid save file in the folder given on its command line.

#include "support/DataFolderTest.h"

#include "save/SaveFile.h"

#include "support/GameProcess.h"

namespace {

using HeadlessRunTest = testsupport::DataFolderTest;

TEST_F(HeadlessRunTest, TheGameWritesASaveFileWhoseDigestChecks) {
    const std::filesystem::path game = testsupport::GameExecutable();
    if (!std::filesystem::exists(game)) {
        GTEST_SKIP() << "the game executable is not built: " << game;
    }
    const std::filesystem::path folder = dataDir / "run";
    const testsupport::GameRun run =
        testsupport::RunGame({"--headless", "--frames", "3", "--seed", "1", "--assets", TEST_FIXTURES, "--scene",
                              "FlowSave", "--data-dir", folder.string()},
                             dataDir / "output.txt");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string text = ReadFile(folder / "GameData.dat");
    const game::SaveGameData data = game::SaveFile::FromText(text);
    EXPECT_EQ(data.Version, engine::Application::Version());
    EXPECT_EQ(data.HashOfContents, game::SaveFile::Digest(text));
    EXPECT_EQ(data.HashOfContents.size(), 64u);
}

} // namespace
