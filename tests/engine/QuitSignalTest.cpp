// SIGINT and SIGTERM end the run: politely between frames, at once when a
// frame is stuck or a second signal comes.

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

using namespace engine;

namespace {

// A frame that never comes back.
[[noreturn]] void Stuck() {
    std::atomic<int> spin{0};
    while (true) {
        spin.fetch_add(1, std::memory_order_relaxed);
    }
}

class QuitSignalTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(QuitSignalTest, ASignalAsksTheRunToEnd) {
    EXPECT_EXIT(
        {
            Engine::InstallSignalHandlers(std::chrono::seconds(30));
            std::raise(SIGTERM);
            _exit(Engine::QuitRequested() && Engine::ExitCode() == 0 ? 7 : 1);
        },
        testing::ExitedWithCode(7), "");
}

TEST_F(QuitSignalTest, AStuckRunEndsAfterTheGraceOrAtTheSecondSignal) {
    EXPECT_EXIT(
        {
            Engine::InstallSignalHandlers(std::chrono::milliseconds(50));
            std::raise(SIGTERM);
            Stuck();
        },
        testing::ExitedWithCode(128 + SIGTERM), "");
    EXPECT_EXIT(
        {
            Engine::InstallSignalHandlers(std::chrono::seconds(30));
            std::raise(SIGINT);
            std::raise(SIGINT);
            Stuck();
        },
        testing::ExitedWithCode(128 + SIGINT), "");
}

} // namespace
