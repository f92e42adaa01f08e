// A data error raised while a scene starts (its objects' creation, enabling
// and first-frame hooks) stops the start; later ones are logged and play on.

#include "support/EngineFixture.h"

#include "engine/Reflect.h"

#include <string>

using namespace engine;

namespace {

// The hook that runs into bad data this time.
std::string g_failIn;

// Throws a DataError from the one hook that g_failIn names, so a test chooses the failing stage by
// setting the string before the engine reaches it. While the string is empty no hook throws.
class StartFailure : public Component {
    ENGINE_TYPE(StartFailure, Component)
protected:
    void OnCreated() override { FailIf("OnCreated"); }
    void OnEnabled() override { FailIf("OnEnabled"); }
    void OnFirstFrame() override { FailIf("OnFirstFrame"); }
    void OnFrame() override {
        // Limits the failure to a single frame, well after the start, so four frames log exactly
        // one exception.
        if (Time::FrameCount() == 3) {
            FailIf("OnFrame");
        }
    }

private:
    static void FailIf(const char* hook) {
        // Compares the characters, not the pointers, because g_failIn is a std::string.
        if (g_failIn == hook) {
            throw DataError("resources/Pools.json", "", "Amount", std::string("expected a whole number (in ") + hook + ")");
        }
    }
};
void StartFailure::Describe(TypeBuilder<StartFailure>&) {}
ENGINE_DEFINE_TYPE(StartFailure)

class StartupTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TypeRegistry::Register<StartFailure>();
    }
    void TearDown() override {
        // The string is global and outlives the fixture; left set, it would make the next test's
        // scene fail.
        g_failIn.clear();
        EngineTest::TearDown();
    }
};

TEST_F(StartupTest, ADataErrorWhileTheSceneStartsStopsTheStart) {
    for (const char* hook : {"OnCreated", "OnEnabled"}) {
        SCOPED_TRACE(hook);
        // Gives the second pass a clean engine instead of what the failed load of the first pass
        // left behind.
        Engine::Reset();
        g_failIn = hook;
        try {
            SceneManager::LoadSceneNow("StartFails");
            // Reached only when the load returns normally. It records the failure without
            // throwing, so the loop goes on to the next hook.
            ADD_FAILURE() << "the start must fail";
        } catch (const DataError& e) {
            EXPECT_EQ(e.File(), "resources/Pools.json");
            EXPECT_NE(std::string(e.what()).find(hook), std::string::npos) << e.what();
        }
    }

    // First-frame hooks run in the next frame: the run ends there, with exit code 2.
    Engine::Reset();
    g_failIn = "OnFirstFrame";
    SceneManager::LoadSceneNow("StartFails");
    // The load returns normally here because OnFirstFrame has not run yet.
    EXPECT_FALSE(Engine::QuitRequested());
    testsupport::LogCapture log;
    Frames(1);
    EXPECT_TRUE(Engine::QuitRequested());
    EXPECT_EQ(Engine::ExitCode(), 2);
    EXPECT_TRUE(log.Contains("resources/Pools.json: field 'Amount'"));
}

TEST_F(StartupTest, ASceneLoadedLaterStopsTheRunInsteadOfThrowingOutOfTheFrame) {
    // Succeeds, since g_failIn is still empty. The failure is armed afterwards and hits the second
    // load, which LoadScene leaves to the next frame.
    SceneManager::LoadSceneNow("StartFails");
    g_failIn = "OnCreated";
    SceneManager::LoadScene("StartFails");
    testsupport::LogCapture log;
    EXPECT_NO_THROW(Frames(1));
    EXPECT_TRUE(Engine::QuitRequested());
    EXPECT_EQ(Engine::ExitCode(), 2);

    Engine::Reset();
    g_failIn.clear();
    // A scene that does not exist ends the run in the same way as a hook that throws.
    SceneManager::LoadScene("NoSuchScene");
    EXPECT_NO_THROW(Frames(1));
    EXPECT_EQ(Engine::ExitCode(), 2);
}

TEST_F(StartupTest, OnceStartedADataErrorIsLoggedAndTheGameGoesOn) {
    g_failIn = "OnFrame";
    SceneManager::LoadSceneNow("StartFails");
    testsupport::LogCapture log;
    Frames(4);
    // The same exception type that ends a starting run must leave this one going, as the scene is
    // past its first frame.
    EXPECT_FALSE(Engine::QuitRequested());
    EXPECT_EQ(log.Count(LogLevel::Exception), 1);
}

} // namespace
