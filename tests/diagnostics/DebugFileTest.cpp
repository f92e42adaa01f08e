// The log file: its line format, rolling at the limit, and which messages
// reach it through the facade and the exception hook.

#include "diagnostics/DebugFile.h"
#include "diagnostics/Debug.h"
#include "diagnostics/DebugException.h"

#include "support/EngineFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace engine;
using game::Debug;
using game::DebugFile;

namespace {

// Runs the log file sink against a fresh temporary folder for each test and reads Debug.dat back
// line by line. SetUp makes the folder and hands it to the engine as the persistent data path, so
// the sink and the Lines helper look at the same file. Tests write straight to the sink, through
// the Debug facade, or by reporting an exception to the engine log. TearDown takes the engine down
// first and deletes the folder afterwards.
class DebugFileTest : public testsupport::EngineTest {
protected:
    std::filesystem::path dataDir;

    void SetUp() override {
        EngineTest::SetUp();
        // mkdtemp overwrites the six trailing X characters in place, so the pattern has to be a
        // writable string that ends with them.
        std::string pattern = (std::filesystem::temp_directory_path() / "bolt-brawl-debug-XXXXXX").string();
        dataDir = ::mkdtemp(pattern.data());
        Application::SetPersistentDataPath(dataDir);
    }
    void TearDown() override {
        EngineTest::TearDown();
        std::error_code error;
        // The error code overload keeps a failed delete from throwing out of TearDown.
        std::filesystem::remove_all(dataDir, error);
    }

    static DebugFile* MakeDiagnostics() {
        SceneObject* object = SceneObject::Create("Diagnostics");
        auto* file = object->AddComponent<DebugFile>();
        object->AddComponent<game::DebugException>();
        return file;
    }
    // A missing file gives an empty list, because getline fails at once. Only the newline is
    // stripped, so a carriage return in the file would show up in the comparisons.
    std::vector<std::string> Lines() const {
        std::ifstream in(dataDir / "Debug.dat");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    // Each 0 in the shape stands for any digit and the other characters must match exactly:
    // "03/07/26 14:05:09" passes, "3/7/26 14:05:09" fails on its length. Ranges are not checked,
    // so a month of 99 would pass.
    static bool IsTimeStamp(const std::string& text) {
        const std::string shape = "00/00/00 00:00:00";
        if (text.size() != shape.size()) {
            return false;
        }
        for (std::size_t i = 0; i < shape.size(); ++i) {
            const bool digit = text[i] >= '0' && text[i] <= '9';
            if (shape[i] == '0' ? !digit : text[i] != shape[i]) {
                return false;
            }
        }
        return true;
    }
    // The message part of a line, after its time stamp and tag.
    static std::string Message(const std::string& line) { return line.substr(line.find(": ") + 2); }
};

TEST_F(DebugFileTest, EachLineIsATimeStampALevelTagAndTheMessage) {
    DebugFile* file = MakeDiagnostics();
    file->Log("plain", DebugFile::LogType::Log);
    file->Log("careful", DebugFile::LogType::LogWarning);
    file->Log("broken", DebugFile::LogType::LogError);
    file->Log("thrown", DebugFile::LogType::LogException);
    const std::vector<std::string> lines = Lines();
    const char* expected[] = {" - Log: plain", " - LogWarning: careful", " - LogError: broken",
                              " - LogException: thrown"};
    // A wrong count has to stop the test here, since the loop indexes four lines.
    ASSERT_EQ(lines.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        // The classic locale's short date and long time: "MM/DD/YY HH:MM:SS".
        EXPECT_TRUE(IsTimeStamp(lines[i].substr(0, 17))) << lines[i];
        // The stamp fills the first 17 characters, so the rest starts with the space before the
        // hyphen.
        EXPECT_EQ(lines[i].substr(17), expected[i]);
    }
}

TEST_F(DebugFileTest, TheFileKeepsTheNewestLinesUpToTheLimit) {
    DebugFile* file = MakeDiagnostics();
    for (int i = 1; i <= 20; ++i) {
        file->Log("message " + std::to_string(i), DebugFile::LogType::Log);
    }
    const std::vector<std::string> lines = Lines();
    // With 20 messages and 15 kept, messages 1 to 5 are gone: index 0 holds message 6 and index 14
    // holds message 20.
    ASSERT_EQ(lines.size(), 15u);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(Message(lines[static_cast<std::size_t>(i)]), "message " + std::to_string(i + 6));
    }
}

TEST_F(DebugFileTest, AFileLongerThanTheLimitLosesItsFirstLineAndEverythingPastTheLimit) {
    // The old lines end in a carriage return and a newline, yet "old 2" is expected bare below, so
    // the sink must drop the carriage return when it rewrites the file.
    std::ofstream old(dataDir / "Debug.dat");
    for (int i = 1; i <= 20; ++i) {
        old << "old " << i << "\r\n";
    }
    old.close();
    DebugFile* file = MakeDiagnostics();
    file->Log("new 1", DebugFile::LogType::Log);
    std::vector<std::string> lines = Lines();
    // Of the 20 old lines the first is dropped and the next 15 stay, old 2 to old 16. Old 17 to
    // old 20 are lost, and the new message makes 16.
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines.front(), "old 2");
    EXPECT_EQ(lines[14], "old 16");
    EXPECT_EQ(Message(lines.back()), "new 1");
    // From then on it keeps the limit plus one.
    file->Log("new 2", DebugFile::LogType::Log);
    lines = Lines();
    // One line leaves and one arrives: old 3 to old 16 are 14 lines, and the two new messages
    // bring the count back to 16.
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines.front(), "old 3");
    EXPECT_EQ(Message(lines.back()), "new 2");
}

TEST_F(DebugFileTest, TheFacadeReachesTheFileOnlyIfItExistedAtTheFirstMessage) {
    testsupport::LogCapture log;
    // No sink exists yet, and this first message settles that for the facade. The sink made on the
    // next line is therefore passed over, while both messages still reach the engine log.
    Debug::Log("too early");
    MakeDiagnostics();
    Debug::LogWarning("later");
    EXPECT_FALSE(std::filesystem::exists(dataDir / "Debug.dat"));
    EXPECT_TRUE(log.Contains("too early"));
    EXPECT_TRUE(log.Contains("later"));

    // The next run finds the file sink at its first message.
    Engine::Reset();
    MakeDiagnostics();
    Debug::Log("one");
    Debug::LogWarning("two");
    Debug::LogError("three");
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(" - Log: one"), std::string::npos);
    EXPECT_NE(lines[1].find(" - LogWarning: two"), std::string::npos);
    EXPECT_NE(lines[2].find(" - LogError: three"), std::string::npos);
}

TEST_F(DebugFileTest, ADisabledFileSinkWritesNothing) {
    DebugFile* file = MakeDiagnostics();
    file->SetEnabled(false);
    Debug::Log("ignored");
    // The direct call bypasses the facade, so the sink itself has to honour being disabled.
    file->Log("ignored too", DebugFile::LogType::LogError);
    EXPECT_FALSE(std::filesystem::exists(dataDir / "Debug.dat"));
}

TEST_F(DebugFileTest, AFileThatCannotBeMadeIsReportedOnceWithItsPathAndReason) {
    // A file where the folder should be: nothing can be created inside it.
    std::ofstream(dataDir / "blocked") << "x";
    Application::SetPersistentDataPath(dataDir / "blocked");
    DebugFile* file = MakeDiagnostics();
    // Capturing starts once the sink exists, so the count below covers only what the three failed
    // writes report.
    testsupport::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        file->Log("lost", DebugFile::LogType::Log);
    }
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string& said = log.entries.back().message;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(said.rfind("DebugFile - File does not exist!", 0), 0u) << said;
    EXPECT_NE(said.find((dataDir / "blocked" / "Debug.dat").string()), std::string::npos) << said;
    EXPECT_NE(said.find("Not a directory"), std::string::npos) << said;
    Application::SetPersistentDataPath(dataDir);
}

TEST_F(DebugFileTest, AnUncaughtExceptionAddsItsMessageAndInnermostFrame) {
    MakeDiagnostics();
    // An ordinary message must not pass through the exception hook. If it did, there would be more
    // than the two lines the exception accounts for.
    Log::Info("not an exception");
    Log::Exception(std::runtime_error("boom"), "test");
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(" - LogException: std::runtime_error: boom (in test)"), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find(" - LogException: "), std::string::npos);
    // The text of a stack frame is not predictable, so only its tag and its closing bracket are
    // checked.
    EXPECT_EQ(lines[1].back(), ')') << lines[1];
}

TEST_F(DebugFileTest, TheExceptionHookGoesWithItsObject) {
    // Built by hand because MakeDiagnostics returns the sink, and this test needs the object in
    // order to destroy it.
    SceneObject* object = SceneObject::Create("Diagnostics");
    object->AddComponent<DebugFile>();
    object->AddComponent<game::DebugException>();
    Destroy(object);
    // A frame runs before the exception is reported, so the hook is not required to vanish within
    // the call to Destroy.
    Frames(1);
    Log::Exception(std::runtime_error("after"), "test");
    EXPECT_FALSE(std::filesystem::exists(dataDir / "Debug.dat"));
}

} // namespace
