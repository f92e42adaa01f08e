// The loading scene: the logo fades in, the main scene loads in the background
// and is switched in no sooner than the logo's minimum time, then the loader
// goes away.

#include "support/DataFolderTest.h"

#include "flow/LoadSceneController.h"

#include "engine/ui/Image.h"

#include <chrono>
#include <thread>

using namespace engine;
using game::LoadSceneController;

namespace {

class LoadSceneTest : public testsupport::EngineTest {
protected:
    // Steps frames until the main scene is active and returns the game time of
    // the switch (-1 when it never came). The file is read on a worker thread,
    // so the deadline goes by the wall clock, not by a frame count.
    static double RunUntilSwitched() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            Frames(1);
            if (SceneManager::ActiveScene().Name() == "FlowLoaded") {
                return Time::Now();
            }
            std::this_thread::yield();
        }
        return -1.0;
    }
};

TEST_F(LoadSceneTest, TheMainSceneComesInOnceTheLogoHasBeenUpLongEnough) {
    SceneManager::LoadSceneNow("FlowLoading");
    auto* logo = FindObject("Logo")->GetComponent<ui::Image>();
    EXPECT_EQ(logo->Alpha(), 0.0f);
    ASSERT_NE(LoadSceneController::Instance(), nullptr);
    Frames(90);
    // 1.5 s in: the fade has ended, the main scene is not there yet.
    EXPECT_EQ(logo->Alpha(), 1.0f);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "FlowLoading");

    const double switchedAt = RunUntilSwitched();
    ASSERT_GE(switchedAt, 0.0) << "the main scene never came in";
    EXPECT_GE(switchedAt, LoadSceneController::kMinimumLogoSeconds - 1e-3);
    // Headless (as tests run), the switch waits for the read rather than for
    // the machine: it comes within two frames of the logo's time, every run.
    EXPECT_LE(switchedAt, LoadSceneController::kMinimumLogoSeconds + 2.5 / 60.0);
    EXPECT_NE(FindObject("Main Scene Marker"), nullptr);

    // The loader goes the frame after.
    Frames(2);
    EXPECT_EQ(LoadSceneController::Instance(), nullptr);
    EXPECT_EQ(FindObject("Loader"), nullptr);
}

TEST_F(LoadSceneTest, TheLogoTimeStandsStillWhileGameTimeIsStopped) {
    SceneManager::LoadSceneNow("FlowLoading");
    Frames(1);
    Time::SetTimeScale(0.0f);
    Frames(400);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "FlowLoading");
    Time::SetTimeScale(1.0f);
    EXPECT_GE(RunUntilSwitched(), LoadSceneController::kMinimumLogoSeconds - 1e-3);
}

} // namespace
