// The input script's lines: what each command reads, the errors with their
// line numbers, and the game refusing to start on a bad script.

#include "app/InputScript.h"

#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using app::InputScript;
using Command = InputScript::Command;

// Checks the input script from its text to a running game. The first two tests hand text straight
// to the parser, which gives back either a script with its steps in order of time or an error with
// a line number and a message. The last one writes scripts to a temporary folder, starts the game
// on each and judges it by its exit code alone.
TEST(InputScriptTest, ReadsEveryCommandAndRunsThemByTime) {
    const auto parsed = InputScript::Parse(R"(# a comment line
2.5 click UI/Canvas/Main Menu/Panel/Play   # centre of a UI object
1   touch 640 360
0.5 drag 10 20 30 40 0.25
3   key Escape
3   joystick -1 0.5 0.8
4   screenshot shots/menu one.png

5   quit
)");
    ASSERT_TRUE(std::holds_alternative<InputScript>(parsed));
    const auto& steps = std::get<InputScript>(parsed).Steps();
    ASSERT_EQ(steps.size(), 7u);
    // The drag is written third but comes first, as 0.5 is the earliest time; its line stays 4,
    // counting the comment line above it.
    EXPECT_EQ(steps[0].command, Command::Drag);
    EXPECT_EQ(steps[0].line, 4);
    EXPECT_FLOAT_EQ(steps[0].toY, 40.0f);
    EXPECT_DOUBLE_EQ(steps[0].seconds, 0.25);
    EXPECT_EQ(steps[1].command, Command::Touch);
    EXPECT_TRUE(steps[1].path.empty());
    EXPECT_FLOAT_EQ(steps[1].x, 640.0f);
    EXPECT_EQ(steps[2].command, Command::Click);
    // The spaces inside the path are kept, while the padding and the # comment after it are
    // dropped.
    EXPECT_EQ(steps[2].path, "UI/Canvas/Main Menu/Panel/Play");
    EXPECT_EQ(steps[3].command, Command::Key);
    EXPECT_EQ(steps[3].key, SDLK_ESCAPE);
    // Key and joystick both stand at 3 seconds, and steps of equal time keep their written order.
    EXPECT_EQ(steps[4].command, Command::Joystick);
    EXPECT_FLOAT_EQ(steps[4].toX, -1.0f);
    EXPECT_EQ(steps[5].file, "shots/menu one.png");
    EXPECT_EQ(steps[6].command, Command::Quit);
}

TEST(InputScriptTest, BadLinesNameTheirLine) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"1 tuch 5 5", 1, "unknown command 'tuch'"},
        {"\n\nsoon click 5 5", 3, "expected a time"},
        {"-1 click 5 5", 1, "expected a time"},
        {"1 click", 1, "needs a screen point"},
        {"1 drag 1 2 3 4", 1, "drag needs"},
        {"1 drag 1 2 3 4 0", 1, "drag needs"},
        {"1 drag 1 2 3e39 4 1", 1, "drag needs"},
        {"1 key NoSuchKey", 1, "unknown key 'NoSuchKey'"},
        {"1 joystick 2 0 1", 1, "between -1 and 1"},
        {"1 screenshot shot.jpg", 1, "ending in .png"},
        {"1 quit now", 1, "quit takes nothing"},
        {"1 key Escape\n2 key Space\n3 jump", 3, "unknown command 'jump'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = InputScript::Parse(c.text);
        ASSERT_TRUE(std::holds_alternative<InputScript::Error>(parsed));
        const auto& error = std::get<InputScript::Error>(parsed);
        EXPECT_EQ(error.line, c.line);
        EXPECT_NE(error.message.find(c.says), std::string::npos) << error.message;
    }
}

TEST(InputScriptTest, TheGameRefusesABadScriptBeforeItStartsAndStopsOnAMissingObject) {
    const std::filesystem::path game = testsupport::GameExecutable();
    if (!std::filesystem::exists(game)) {
        GTEST_SKIP() << "the game executable is not built: " << game;
    }
    // mkdtemp writes the folder's name over the X's, so the pattern must be a string that can be
    // changed.
    std::string pattern = (std::filesystem::temp_directory_path() / "bolt-brawl-script-XXXXXX").string();
    const std::filesystem::path folder = ::mkdtemp(pattern.data());
    const auto run = [&](const char* script) {
        // The unnamed stream closes at the end of this statement, so the whole script is on disk
        // before the game starts.
        std::ofstream(folder / "script.txt") << script;
        return testsupport::RunGame({"--headless", "--frames", "5", "--assets", TEST_FIXTURES, "--scene",
                                     "ScreenAnimators", "--data-dir", (folder / "data").string(), "--input-script",
                                     (folder / "script.txt").string()},
                                    folder / "output.txt")
            .exitCode;
    };
    // A good first line does not help: one unknown command gives 2. A script that parses but names
    // a missing object gives 3.
    EXPECT_EQ(run("0 key Escape\n0 hop 1 2\n"), 2);
    EXPECT_EQ(run("0 click Canvas/Nowhere\n"), 3);
    EXPECT_EQ(run("0 click Canvas/Button\n0.02 key Escape\n"), 0);
    std::filesystem::remove_all(folder);
}

} // namespace
