// Whole-file reads and atomic writes report failures as values naming the path.

#include "engine/Files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

using namespace engine;

namespace {

// Runs Files::Read and Files::WriteAtomically against real files and checks the Result each
// returns. Every test gets its own temporary folder, made in SetUp and deleted with its contents
// in TearDown, so counting its entries shows whether a write left anything extra behind.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string folder = (std::filesystem::temp_directory_path() / "bolt-brawl-files-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and the
        // final name is known only afterwards.
        ASSERT_NE(::mkdtemp(folder.data()), nullptr);
        _folder = folder;
    }
    void TearDown() override { std::filesystem::remove_all(_folder); }

    // Counts direct entries only, not what lies inside subfolders.
    std::size_t FilesInFolder() const {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(_folder)) {
            ++count;
        }
        return count;
    }

    std::filesystem::path _folder;
};

TEST_F(FilesTest, AWriteReplacesTheWholeFileAndLeavesNothingElse) {
    const auto path = _folder / "Data.dat";
    // Longer than the second text, so an overwrite without truncation would leave a visible tail.
    ASSERT_TRUE(Files::WriteAtomically(path, "first, and longer").Ok());
    ASSERT_TRUE(Files::WriteAtomically(path, "second").Ok());
    const Result<std::string> text = Files::Read(path);
    ASSERT_TRUE(text.Ok()) << text.Error().Message();
    EXPECT_EQ(text.Value(), "second");
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(FilesTest, FailuresNameThePathAndTheReason) {
    const Result<std::string> missing = Files::Read(_folder / "Missing.dat");
    ASSERT_FALSE(missing.Ok());
    EXPECT_EQ(missing.Error().code, ENOENT);
    EXPECT_NE(missing.Error().Message().find("Missing.dat"), std::string::npos) << missing.Error().Message();

    // Over a folder the rename fails: the folder stays and no temporary file is left.
    std::filesystem::create_directory(_folder / "Busy");
    std::filesystem::create_directory(_folder / "Busy" / "inside");
    const Result<void> written = Files::WriteAtomically(_folder / "Busy", "text");
    ASSERT_FALSE(written.Ok());
    EXPECT_NE(written.Error().Message().find("Busy"), std::string::npos) << written.Error().Message();
    EXPECT_TRUE(std::filesystem::is_directory(_folder / "Busy"));
    // The one entry is Busy itself.
    EXPECT_EQ(FilesInFolder(), 1u);
}

} // namespace
