#pragma once
// Save files as the game writes them, for tests of the real game that start
// from a player of a known kind (bolts to spend, the tutorial done).

#include "save/SaveFile.h"

#include "engine/Application.h"

#include <filesystem>
#include <fstream>

namespace testsupport {

inline void WriteSaveFile(const std::filesystem::path& dataDir, game::SaveGameData data) {
    data.Version = engine::Application::Version();
    data.HashOfContents = game::SaveFile::Digest(game::SaveFile::ToText(data));
    std::ofstream out(dataDir / "GameData.dat", std::ios::binary | std::ios::trunc);
    out << game::SaveFile::ToText(data);
}

// A player who has been through the tutorial and nothing else: flows that are
// not about the tutorial go straight into the game (the age question still
// comes first).
inline void WriteSaveWithTutorialDone(const std::filesystem::path& dataDir) {
    game::SaveGameData data;
    data.TutorialEnabled = false;
    WriteSaveFile(dataDir, data);
}

} // namespace testsupport
