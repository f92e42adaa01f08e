// The frame-rate overlay over a scripted clock: the rate of each interval and
// its average with their colours, the memory and device lines from a source
// of our own, the number formats, a hidden panel that writes no text, and a
// tap moving it across its edge. The panel shows unless a test hides it.

#include "support/EngineFixture.h"

#include "diagnostics/DebugController.h"
#include "diagnostics/DebugFPS.h"

#include "engine/Core.h"

namespace {

using game::DebugFPS;
using game::DeviceInfo;

// Loads a debug scene, advances a scripted clock and compares the overlay's text, colour tags
// included. Device data comes from a replaceable source that returns a global record, so tests
// decide each value before the overlay refreshes. Text changes about once a second of scripted
// time, which is why frame counts are chosen to run just past an interval. The accessors look the
// overlay up in the current scene, so they need a loaded scene first.
constexpr const char* kGreen = "<#5BF96FFF>";
constexpr const char* kYellow = "<#ECE058FF>";
constexpr const char* kRed = "<#F95B5BFF>";

// Global, so that the plain function below and the lambda without captures can reach it. SetUp
// clears it to keep one test's values out of the next.
DeviceInfo g_device;
int g_deviceReads = 0;
DeviceInfo FakeDevice() { return g_device; }

class DebugFPSTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_device = {};
        DebugFPS::SetDeviceInfoSource(&FakeDevice);
        game::DebugController::SetPanelShown(true);
    }
    void TearDown() override {
        // Takes our source out again, so that it does not outlast the test.
        DebugFPS::SetDeviceInfoSource(nullptr);
        EngineTest::TearDown();
    }
    // Inactive objects are searched too, because tests also read the overlay while its panel is
    // hidden.
    static DebugFPS& Overlay() { return *engine::FindFirst<DebugFPS>(engine::IncludeInactive::Yes); }
    static std::string Text() { return Overlay().OverlayText()->GetText(); }
    // The first line of the text that starts with `label`, after its colour tag.
    static std::string Line(const std::string& label) {
        const std::string text = Text();
        const std::size_t at = text.find(label);
        if (at == std::string::npos) {
            return "(no " + label + " line)";
        }
        // Steps back to the nearest tag before the label, so the returned line begins with its
        // colour. If no line break follows, the rest of the text is returned.
        const std::size_t tag = text.rfind('<', at);
        return text.substr(tag, text.find('\n', at) - tag);
    }
};

TEST_F(DebugFPSTest, TheRateOfEachIntervalAndItsAverageAreColouredByThresholds) {
    struct Case {
        double frameSeconds;
        const char* fpsLine;
    };
    const Case cases[] = {
        {1.0 / 60.0, "FPS: 60 [16.67 MS]"},
        {1.0 / 30.0, "FPS: 30 [33.33 MS]"},
        {1.0 / 25.0, "FPS: 25 [40 MS]"},
        {1.0 / 8.0, "FPS: 8 [125 MS]"},
    };
    for (const Case& c : cases) {
        // Each case starts on a fresh engine, so readings of the case before do not enter the
        // average. The asset root and the panel's state are set again before the scene loads.
        engine::Engine::Reset();
        engine::Assets::SetRoot(TEST_FIXTURES);
        game::DebugController::SetPanelShown(true);
        engine::SceneManager::LoadSceneNow("ScreenDebugFPS");
        // Three intervals at a steady rate: the average settles on the same rate.
        Frames(static_cast<int>(3.2 / c.frameSeconds), c.frameSeconds);
        const double fps = 1.0 / c.frameSeconds;
        // The limits belong to the better colour: exactly 30 is green, 25 is yellow and 8 is red.
        const char* color = fps < 10 ? kRed : fps < 30 ? kYellow : kGreen;
        EXPECT_EQ(Line("FPS:"), std::string(color) + c.fpsLine);
        // Each colour tag is 11 characters long, so this compares the tag alone.
        EXPECT_EQ(Line("AVG:").substr(0, 11), color) << c.fpsLine;
    }
    EXPECT_EQ(Line("AVG:"), std::string(kRed) + "AVG: 8 [125 MS]");
}

TEST_F(DebugFPSTest, TheAverageRunsOverEveryIntervalAndTheFirstStartsWithTheOverlay) {
    // Frames of 1/64 and 1/16 s keep the clock exact. A long start-up before
    // the overlay exists must not count as a slow first interval.
    Frames(320, 1.0 / 64.0);
    engine::SceneManager::LoadSceneNow("ScreenDebugFPS");
    // One frame more than the 64 that make up a second, so the first interval is complete.
    Frames(65, 1.0 / 64.0);
    EXPECT_EQ(Line("FPS:"), std::string(kGreen) + "FPS: 64 [15.63 MS]");
    EXPECT_EQ(Line("AVG:"), std::string(kGreen) + "AVG: 64 [15.63 MS]");
    // Then a slow second: the average is the whole part of the mean of the readings.
    Frames(17, 1.0 / 16.0);
    EXPECT_EQ(Line("FPS:"), std::string(kYellow) + "FPS: 16 [62.5 MS]");
    // (64 + 16) / 2 = 40, and 1000 / 40 = 25 ms. The average stays green although the latest
    // reading is yellow.
    EXPECT_EQ(Line("AVG:"), std::string(kGreen) + "AVG: 40 [25 MS]");
    EXPECT_TRUE(Text().starts_with("<b>")) << "no font: the whole text is bold";
    EXPECT_TRUE(Text().ends_with("</b>"));
}

TEST_F(DebugFPSTest, AHiddenPanelKeepsCountingAndWritesItsTextWhenItShows) {
    game::DebugController::SetPanelShown(false);
    int reads = 0;
    DebugFPS::SetDeviceInfoSource([] {
        ++g_deviceReads;
        return g_device;
    });
    // Cleared before the scene loads, so reads during loading would be counted as well.
    g_deviceReads = 0;
    engine::SceneManager::LoadSceneNow("ScreenDebugFPS");
    Frames(65, 1.0 / 64.0);
    Frames(17, 1.0 / 16.0);
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(g_deviceReads, 0) << "nothing about the machine is read for a hidden panel";
    game::DebugController::Instance()->TogglePanel();
    // One frame after showing is enough to write the text; it does not wait for the next interval.
    Frames(1, 1.0 / 16.0);
    EXPECT_EQ(Line("FPS:"), std::string(kYellow) + "FPS: 16 [62.5 MS]");
    EXPECT_EQ(Line("AVG:"), std::string(kGreen) + "AVG: 40 [25 MS]") << "the hidden readings count";
    reads = g_deviceReads;
    // Three frames are under 0.2 s, too short for another refresh, so the read count must not
    // move.
    Frames(3, 1.0 / 16.0);
    EXPECT_EQ(g_deviceReads, reads) << "shown, it refreshes once an interval";
}

TEST_F(DebugFPSTest, DeviceLinesComeInOrderWithTheirFormats) {
    g_device.reservedBytes = 30ull << 20;
    // 12 MB plus 2^19 bytes, which is half a megabyte, prints as 12.5 MB.
    g_device.allocatedBytes = (12ull << 20) + (1ull << 19);
    g_device.operatingSystem = "Debian GNU/Linux 12 6.1.0 x86_64";
    g_device.platform = "Linux";
    g_device.processorType = "Test CPU";
    g_device.processorCount = 8;
    g_device.graphicsDeviceName = "N/A";
    g_device.graphicsDeviceVersion = "N/A";
    g_device.graphicsApi = "N/A";
    // Tens are the major and units the minor number: 45 prints as 4.5. Video memory is left at 0
    // and so prints as N/A.
    g_device.graphicsShaderLevel = 45;
    g_device.systemMemoryMB = 16000;
    g_device.resolutionWidth = 1920;
    g_device.resolutionHeight = 1080;
    g_device.refreshRate = 60;
    g_device.windowWidth = 1280;
    g_device.windowHeight = 720;
    g_device.dpi = 96.0f;
    g_device.deviceModel = "Desk 1";
    engine::SceneManager::LoadSceneNow("ScreenDebugDevice");
    Frames(70);
    EXPECT_EQ(Text(), std::string("<b>") + kYellow + "MEM TOTAL: 30 MB\n" + kYellow + "MEM ALLOC: 12.5 MB\n" +
                          "<#C3C3C3FF><size=4>OS: Debian GNU/Linux 12 6.1.0 x86_64 [Linux]\n" +
                          "CPU: Test CPU [8 cores]\nGPU: N/A\nGPU: N/A [N/A]\nGPU: SM: 4.5, VRAM: N/A\n" +
                          "RAM: 16000 MB\nSCR: 1920x1080@60Hz [window size: 1280x720, DPI: 96]\nModel: Desk 1\n</b>");

    struct Case {
        int shaderLevel;
        int videoMemory;
        std::uint64_t reservedMB;
        float dpi;
        const char* expected;
    };
    // Shader levels 5 and 100 have no major and minor form here and print as N/A, while 10 gives
    // 1.0. The memory sizes 10 and 24 stay below the limit of 25 for green, and 60 is red.
    const Case cases[] = {
        {5, 0, 60, 0.0f, "GPU: SM: N/A, VRAM: N/A"},
        {100, 2048, 10, 0.0f, "GPU: SM: N/A, VRAM: 2048 MB"},
        {10, 1, 24, 0.0f, "GPU: SM: 1.0, VRAM: 1 MB"},
    };
    for (const Case& c : cases) {
        g_device.graphicsShaderLevel = c.shaderLevel;
        g_device.graphicsMemoryMB = c.videoMemory;
        g_device.reservedBytes = c.reservedMB << 20;
        g_device.dpi = c.dpi;
        // Just over a second at 60 frames a second, so the overlay has read the changed record.
        Frames(61);
        EXPECT_NE(Text().find(std::string(c.expected) + "\n"), std::string::npos) << Text();
        const char* memColor = c.reservedMB < 25 ? kGreen : c.reservedMB < 50 ? kYellow : kRed;
        EXPECT_NE(Text().find(std::string(memColor) + "MEM TOTAL: "), std::string::npos) << Text();
        EXPECT_NE(Text().find("[window size: 1280x720]"), std::string::npos) << "no DPI without one";
    }
}

TEST_F(DebugFPSTest, NumbersPrintWithoutNeedlessDigitsAndZeroAsZero) {
    // Trailing zeros go, and so does the zero before the point: 0.5 prints as ".5". A value that
    // rounds to nothing, like 0.001, still prints "0".
    const std::pair<double, const char*> twoDecimals[] = {
        {0.0, "0"}, {0.001, "0"}, {0.5, ".5"}, {16.6666, "16.67"}, {40.0, "40"}, {1234.5, "1234.5"}};
    for (const auto& [value, text] : twoDecimals) {
        EXPECT_EQ(DebugFPS::FormatTwoDecimals(value), text) << value;
    }
    EXPECT_EQ(DebugFPS::FormatWhole(0.0), "0");
    EXPECT_EQ(DebugFPS::FormatWhole(59.6), "60");
}

TEST_F(DebugFPSTest, ATapMovesTheOverlayAcrossItsEdge) {
    engine::SceneManager::LoadSceneNow("ScreenDebugFPS");
    Frames(1);
    using Anchor = game::DebugController::AnchorType;
    game::DebugController& panel = *game::DebugController::Instance();
    EXPECT_EQ(Overlay().OverlayRectTransform()->Parent(), &panel.Group(Anchor::TopLeft)->GetTransform());
    // Calls the move directly, without a simulated tap.
    Overlay().ChangeAnchorPosition();
    EXPECT_EQ(Overlay().Anchor(), Anchor::TopRight);
    EXPECT_EQ(Overlay().OverlayRectTransform()->Parent(), &panel.Group(Anchor::TopRight)->GetTransform());
    EXPECT_FALSE(panel.Group(Anchor::TopLeft)->ActiveSelf()) << "the corner it left is empty and hidden";
    // A second move brings it back, so the overlay switches between the two top corners.
    Overlay().ChangeAnchorPosition();
    EXPECT_EQ(Overlay().Anchor(), Anchor::TopLeft);
}

} // namespace
