#include "DebugFile.h"

#include "common/Culture.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Reflect.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace game {

void DebugFile::Describe(engine::TypeBuilder<DebugFile>& type) {
    type.Field("_maxMessages", &DebugFile::_maxMessages);
}
ENGINE_DEFINE_TYPE(DebugFile)

namespace {

const char* Tag(DebugFile::LogType log) {
    switch (log) {
    case DebugFile::LogType::Log:
        return " - Log: ";
    case DebugFile::LogType::LogWarning:
        return " - LogWarning: ";
    case DebugFile::LogType::LogError:
        return " - LogError: ";
    case DebugFile::LogType::LogException:
        return " - LogException: ";
    }
    return " - Log: ";
}

std::string TimeStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return Culture::FormatDateTime(local);
}

// Lines as a text reader sees them: "\n", "\r\n" and "\r" end a line, and a
// final line break does not start another line.
std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    std::vector<std::string> lines;
    std::string current;
    bool pending = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            lines.push_back(std::move(current));
            current.clear();
            pending = false;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            current += c;
            pending = true;
        }
    }
    if (pending) {
        lines.push_back(std::move(current));
    }
    return lines;
}

} // namespace

std::filesystem::path DebugFile::FilePath() {
    return engine::Application::PersistentDataPath() / "Debug.dat";
}

void DebugFile::Log(std::string_view message, LogType log) {
    if (!Enabled()) {
        return;
    }
    const std::filesystem::path path = FilePath();
    std::error_code error;
    std::string reason;
    if (!std::filesystem::exists(path, error)) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
        } else {
            reason = std::strerror(errno);
        }
    }
    if (!std::filesystem::exists(path, error)) {
        // Said once, with the file and the reason: in a read-only folder every
        // message would say it again.
        if (_unwritablePath != path.string()) {
            _unwritablePath = path.string();
            engine::Log::Error("DebugFile - File does not exist! (" + path.string() + ": " +
                               (reason.empty() ? "cannot be created" : reason) + ")");
        }
        return;
    }
    _unwritablePath.clear();
    std::string line = TimeStamp();
    line += Tag(log);
    line += message;

    const std::vector<std::string> lines = ReadLines(path);
    const auto count = static_cast<long long>(lines.size());
    if (count >= _maxMessages) {
        // The oldest line always goes; lines beyond the limit (left by a larger
        // limit in an earlier run) go too.
        const long long end = std::min(count, static_cast<long long>(_maxMessages) + 1);
        std::ofstream rewrite(path, std::ios::binary | std::ios::trunc);
        for (long long i = 1; i < end; ++i) {
            rewrite << lines[static_cast<std::size_t>(i)] << '\n';
        }
    }
    std::ofstream append(path, std::ios::binary | std::ios::app);
    append << line << '\n';
    append.flush();
    if (!append) {
        engine::Log::Error("DebugFile - cannot write " + path.string());
    }
}

} // namespace game
