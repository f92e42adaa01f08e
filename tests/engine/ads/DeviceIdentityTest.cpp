// The device description an ad request may carry: an id scoped to this game
// (never the machine's own), the product name, no advertising id.

#include "engine/ads/DeviceIdentity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine::ads;

namespace {

// Points the identity functions at files in a temporary folder, so results depend on text written
// here and not on the machine running the test. SetUp fills a DeviceIdentitySources with paths,
// and the tests pass it to each lookup, redirecting a path or rewriting a file to reach the next
// case. TearDown removes the folder with everything in it.
class DeviceIdentityTest : public ::testing::Test {
protected:
    void SetUp() override {
        _folder = std::filesystem::temp_directory_path() / ("bb-device-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::create_directories(_folder);
        sources.machineIdFile = Write("machine-id", "4f9d2c8e1a7b4e0f9c3d5a6b7e8f9012\n");
        // This file is never created, so the first lookups have to succeed from machineIdFile
        // alone.
        sources.fallbackMachineIdFile = (_folder / "missing").string();
        // The surrounding blanks and the newline must be trimmed from the model.
        sources.productNameFile = Write("product_name", "  Workstation X1 Carbon \n");
    }
    void TearDown() override { std::filesystem::remove_all(_folder); }

    std::string Write(const char* name, const std::string& text) {
        const auto path = _folder / name;
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the path is returned. Writing to an existing name replaces its content.
        std::ofstream(path) << text;
        return path.string();
    }

    DeviceIdentitySources sources;

private:
    std::filesystem::path _folder;
};

TEST_F(DeviceIdentityTest, TheIdIsAKeyedHashScopedToTheGame) {
    const std::string id = AppScopedDeviceId("bolt-brawl", sources);
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(id, "4f9d2c8e1a7b4e0f9c3d5a6b7e8f9012");
    EXPECT_EQ(AppScopedDeviceId("bolt-brawl", sources), id) << "stable across runs";
    EXPECT_NE(AppScopedDeviceId("another-game", sources), id);

    // The second place the system keeps the id, then nothing at all.
    sources.fallbackMachineIdFile = sources.machineIdFile;
    // Nothing exists at this path, so the lookup falls through to the second one, which now holds
    // the same text and must give the same id.
    sources.machineIdFile = sources.productNameFile + ".none";
    EXPECT_EQ(AppScopedDeviceId("bolt-brawl", sources), id);
    sources.fallbackMachineIdFile = sources.machineIdFile;
    // With both files missing the id is empty, not a hash of nothing.
    EXPECT_EQ(AppScopedDeviceId("bolt-brawl", sources), "");
}

TEST_F(DeviceIdentityTest, TheModelIsTheProductNameAndThereIsNoAdvertisingId) {
    EXPECT_EQ(DeviceModel(sources), "Workstation X1 Carbon");
    // A vendor's filler text counts as no name at all.
    sources.productNameFile = Write("product_name", "To be filled by O.E.M.\n");
    EXPECT_EQ(DeviceModel(sources), "");
    EXPECT_EQ(AdvertisingId(), "");
}

} // namespace
