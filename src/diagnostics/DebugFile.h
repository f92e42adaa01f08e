#pragma once
// The log file sink: "Debug.dat" in the persistent data folder, one line per
// message ("<short date> <long time> - LogWarning: <text>"), never more than
// `_maxMessages` lines while that limit stays the same. Every message reads and
// rewrites the file at once, so the file is complete even if the game is
// killed; the small limit keeps that cheap, and the buffers are kept between
// messages.

#include "engine/Component.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

class DebugFile : public engine::Component {
    ENGINE_TYPE(DebugFile, engine::Component)
public:
    enum class LogType { Log = 0, LogWarning = 1, LogError = 2, LogException = 3 };

    DebugFile();

    // Appends one line for `log`, dropping the oldest lines first when the file
    // is full. Does nothing while the component is disabled.
    void Log(std::string_view message, LogType log);

    int MaxMessages() const { return _maxMessages; }
    static std::filesystem::path FilePath();

private:
    std::int32_t _maxMessages = 15;
    // The log file that could not be made, once that has been said.
    std::string _unwritablePath;
    // The file of the current data folder, and the room each message reuses.
    std::filesystem::path _folder;
    std::filesystem::path _filePath;
    std::string _line;
    std::string _contents;
    std::string _rewrite;
    std::vector<std::pair<std::size_t, std::size_t>> _lines;
};

} // namespace game
