#pragma once
// A clean engine for each test: no objects, clocks at zero, assets from the
// test fixtures folder. Frames advance by a fixed 1/60 s like headless runs.

#include "engine/Core.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Engine::SetRenderEnabled(false);
        engine::Assets::SetRoot(TEST_FIXTURES);
        engine::Random::Seed(1);
    }
    void TearDown() override {
        engine::Engine::Reset();
        engine::Time::SetTimeScale(1.0f);
    }

    static void Frames(int count, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) {
            engine::Engine::Frame(seconds, seconds);
        }
    }
};

// Collects the engine log while alive.
class LogCapture {
public:
    LogCapture() {
        _id = engine::Log::Subscribe([this](const std::string& message, const std::string&, engine::LogLevel level) {
            entries.push_back({message, level});
        });
    }
    ~LogCapture() { engine::Log::Unsubscribe(_id); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Entry {
        std::string message;
        engine::LogLevel level;
    };
    std::vector<Entry> entries;

    int Count(engine::LogLevel level) const {
        int n = 0;
        for (const auto& e : entries) {
            n += e.level == level ? 1 : 0;
        }
        return n;
    }
    bool Contains(const std::string& text) const {
        for (const auto& e : entries) {
            if (e.message.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

private:
    int _id = 0;
};

} // namespace testsupport
