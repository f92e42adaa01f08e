/*
 * Gives each test a fresh temporary directory as the engine's persistent data path and deletes it
 * afterwards. The file helpers work on whole files as raw bytes.
 */
#pragma once
// Engine tests with a private persistent data folder, so save and log files of
// one test never meet another's.

#include "support/EngineFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

class DataFolderTest : public testsupport::EngineTest {
protected:
    std::filesystem::path dataDir;

    void SetUp() override {
        EngineTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "bolt-brawl-flow-XXXXXX").string();
        // mkdtemp replaces the X's in place, hence the writable string.
        dataDir = ::mkdtemp(pattern.data());
        engine::Application::SetPersistentDataPath(dataDir);
    }
    void TearDown() override {
        // The engine resets first, while the folder still exists for anything written during the
        // reset.
        EngineTest::TearDown();
        // With an error code, remove_all reports a failed deletion here instead of throwing out of
        // the teardown.
        std::error_code error;
        std::filesystem::remove_all(dataDir, error);
    }

    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void WriteFile(const std::filesystem::path& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
};

} // namespace testsupport
