// The game checks its data as it loads: the shipped data passes and its Rate
// button opens the game's store page; a copy with a bad store page stops the
// real game with exit code 2 and names the field.

#include "support/DataFolderTest.h"
#include "support/GameProcess.h"

#include "app/DataChecks.h"
#include "flow/GameController.h"

#include "engine/ui/Button.h"

namespace {

// Tests the data checks from two sides: in this process, by running the scene check on the shipped
// scene, and from outside, by starting the built game on an altered copy of the assets. The copy
// lies in the test's data folder, so the shipped files stay as they are.
class DataCheckTest : public testsupport::DataFolderTest {};

TEST_F(DataCheckTest, TheShippedGameSceneLoadsCleanAndRateOpensTheStorePage) {
    engine::Assets::SetRoot(GAME_ASSETS);
    engine::SceneManager::LoadSceneNow("Game");
    EXPECT_TRUE(app::CheckScene(engine::SceneManager::ActiveScene()).empty());

    std::vector<std::string> opened;
    // Stands in for the system's opener, so the click records the address instead of starting a
    // browser.
    engine::Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    engine::SceneObject* rate = engine::FindObjectByPath("UI/Canvas/Main Menu/Panel/Buttons/Rate");
    ASSERT_NE(rate, nullptr);
    rate->GetComponent<engine::ui::Button>()->OnClick().Invoke();
    // Taken out before the test ends, because the lambda refers to the local list.
    engine::Application::SetUrlOpener(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.nimbrel.boltbrawl"}));
}

TEST_F(DataCheckTest, TheGameRefusesABadStorePageWithExitCodeTwo) {
    if (!std::filesystem::exists(testsupport::GameExecutable())) {
        GTEST_SKIP() << "the game executable is not built";
    }
    const std::filesystem::path assets = dataDir / "bolt-brawl" / "assets";
    std::filesystem::create_directories(assets.parent_path());
    std::filesystem::copy(GAME_ASSETS, assets, std::filesystem::copy_options::recursive);
    const std::filesystem::path controllers = assets / "templates/game/Controllers.json";
    std::string text = ReadFile(controllers);
    const std::string page = "https://apps.apple.com/ca/app/id0?mt=8";
    // Stops here if the data no longer holds this address, as the replace below needs a position
    // that was found.
    ASSERT_NE(text.find(page), std::string::npos);
    text.replace(text.find(page), page.size(), "https://example.com/");
    WriteFile(controllers, text);

    const testsupport::GameRun run = testsupport::RunGame(
        {"--headless", "--frames", "600", "--seed", "1", "--assets", assets.string(), "--data-dir",
         (dataDir / "run").string()},
        dataDir / "output.txt");
    EXPECT_EQ(run.exitCode, 2) << run.output;
    // The altered text is in a template file, yet the message must name the scene and the object
    // where the value ends up.
    EXPECT_NE(run.output.find("scenes/Game.json: object 'Controllers/Game Controller': field '_iOSURL'"),
              std::string::npos)
        << run.output;
}

} // namespace
