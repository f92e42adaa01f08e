// The credits document from a small asset: its order, licence texts, escaped
// table cells, log lines that keep their hyphens, whole-word sound credits,
// and a document written only over a README.md that is there.

#include "support/DataFolderTest.h"

#include "editor/BitbucketAsset.h"
#include "editor/CreditsCommand.h"
#include "editor/CreditsDocument.h"

namespace {

using editor::BitbucketAssetData;

// Builds the credits document from a fixture asset and compares it with the exact text expected.
// Setup comes first and fills the asset from the folder name and the gathered sources, then
// BuildCreditsDocument turns asset and sources into text. WriteCreditsDocument covers the whole
// path from asset to README.md and returns an empty string on success or a message on failure.
class CreditsDocumentTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // The asset type has to be registered before a test loads Credits.json as that type.
        editor::BitbucketAsset::RegisterTypes();
    }
    static editor::BitbucketAsset& Asset() {
        return *engine::Assets::Load<editor::BitbucketAsset>("editor/Credits.json");
    }
};

TEST_F(CreditsDocumentTest, TheDocumentFollowsTheAssetInOrder) {
    editor::BitbucketAsset& asset = Asset();
    editor::CreditsSources sources;
    sources.hasGameController = true;
    sources.androidURL = "https://store.example/game";
    sources.iOSURL = "N/A";
    // The two Nimbrel clips each get a row with an empty URL and a licence of their own. Jump gets
    // no row at all.
    sources.soundClipNames = {"Nimbrel_Audio_SoundEffect_ButtonClick10", "Jump",
                              "Nimbrel_Audio_SoundEffect_MissionClaim5"};
    editor::Setup(asset, "arena-game", sources);
    // The whole text is compared, so blank lines and section order count as well. A pipe inside a
    // cell becomes an escaped pipe, a line break becomes a br tag, and a table without rows keeps
    // its header.
    EXPECT_EQ(editor::BuildCreditsDocument(asset, sources),
              "# [Kavro v1.0.1](../docs/ARCHITECTURE.md)\n\n"
              "# Arena Game\nDeveloper: Ada Example\n\nAndroid: https://store.example/game\n\niOS: N/A\n\n"
              "### Font Assets\n| Asset Name | URL | License |\n| ---------- | --- | ------- |\n"
              "| Plain \\| Sans | https://fonts.example/plain | SIL Open Font License (OFL) |\n"
              "|  | https://fonts.example/nameless |  |\n"
              "\n### Background Music Assets\n| Asset Name | URL | License |\n| ---------- | --- | ------- |\n"
              "\n### Sound Effects Assets\n| Asset Name | URL | License |\n| ---------- | --- | ------- |\n"
              "| Two<br>lines | https://sounds.example/a\\|b | Our own |\n"
              "| Nimbrel_Audio_SoundEffect_ButtonClick10 |  | Creative Commons Attribution 3.0 Unported License |\n"
              "| Nimbrel_Audio_SoundEffect_MissionClaim5 |  | Creative Commons CC0 1.0 Universal License |\n"
              "\n### Art And General Assets\n| Asset Name | URL | License |\n| ---------- | --- | ------- |\n"
              "| Tiles | https://art.example/tiles | Creative Commons CC0 1.0 Universal License |\n"
              "\n### Development Log\n\n"
              "March 7, 2026\n\n- Wall-blade timing tuned\n- Bots drive in - faster\n\n"
              "December 25, 2031\n\n- A year past any list\n\n");
}

TEST_F(CreditsDocumentTest, SetupKeepsTheStorePagesWithoutAGameController) {
    editor::BitbucketAsset& asset = Asset();
    asset.AndroidURL = "kept";
    // Default sources report no game controller, so their empty addresses must not overwrite the
    // one already in the asset.
    editor::Setup(asset, "x", {});
    EXPECT_EQ(asset.AndroidURL, "kept");
    EXPECT_EQ(asset.KavroVersion, "1.0.1");
}

TEST_F(CreditsDocumentTest, GameNamesAreTitleCasedTheSameEverywhere) {
    // Hyphens become spaces and each word gets a capital. A word wholly in capitals stays as it
    // is, so ROBOT survives, while mIxEd is lowered to Mixed.
    const std::pair<const char*, const char*> cases[] = {
        {"bolt-brawl", "Bolt Brawl"}, {"arena", "Arena"}, {"big-ROBOT-fight", "Big ROBOT Fight"}, {"mIxEd", "Mixed"}};
    for (const auto& [folder, name] : cases) {
        EXPECT_EQ(editor::GameNameOf(folder), name);
    }
    // The custom text is used for Other; the Nimbrel licence ignores it and gives an empty name.
    EXPECT_EQ(editor::LicenseEnumToLicenseName(BitbucketAssetData::LicenseType::Other, "Mine"), "Mine");
    EXPECT_EQ(editor::LicenseEnumToLicenseName(BitbucketAssetData::LicenseType::Nimbrel, "Mine"), "");
}

TEST_F(CreditsDocumentTest, TheDocumentReplacesOnlyAReadmeThatIsThere) {
    // The folder name is part of the test: the heading "Arena Game" is derived from it. The README
    // belongs beside the assets folder, one level above the asset root.
    const std::filesystem::path project = dataDir / "arena-game";
    std::filesystem::create_directories(project / "assets" / "editor");
    std::filesystem::copy_file(std::filesystem::path(TEST_FIXTURES) / "editor" / "Credits.json",
                               project / "assets" / "editor" / "Credits.json");
    engine::Assets::SetRoot(project / "assets");

    // A non-empty result is the failure message, expected here because there is no README.md to
    // replace.
    EXPECT_NE(editor::WriteCreditsDocument("editor/Credits.json"), "");
    EXPECT_FALSE(std::filesystem::exists(project / "README.md")) << "nothing is written without one";

    WriteFile(project / "README.md", "old text");
    EXPECT_EQ(editor::WriteCreditsDocument("editor/Credits.json"), "");
    const std::string written = ReadFile(project / "README.md");
    // Starting with the title shows that the old text was replaced and not added to.
    EXPECT_TRUE(written.starts_with("# [Kavro v1.0.1]")) << written;
    EXPECT_NE(written.find("# Arena Game\n"), std::string::npos);
    // The iterator does not descend, so the two entries are the assets folder and README.md. A
    // leftover temporary file would make three.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(project)) {
        ++files;
    }
    EXPECT_EQ(files, 2u) << "no temporary file is left beside it";
}

} // namespace
