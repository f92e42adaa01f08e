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
#include <string>
#include <unistd.h>
#include <vector>

namespace game {

void DebugFile::Describe(engine::TypeBuilder<DebugFile>& type) {
    type.Field("_maxMessages", &DebugFile::_maxMessages);
}
ENGINE_DEFINE_TYPE(DebugFile)

// Room for a full file of ordinary lines, made with the component: the file
// fills up over the first minutes of play, and its buffers would grow then.
DebugFile::DebugFile() {
    constexpr std::size_t kLineRoom = 256;
    constexpr std::size_t kFileRoom = 64 * kLineRoom;
    _line.reserve(kLineRoom);
    _contents.reserve(kFileRoom);
    _rewrite.reserve(kFileRoom);
    _lines.reserve(64);
}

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

void AppendTimeStamp(std::string& out) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    Culture::AppendDateTime(local, out);
}

// The whole file into `text` (its room kept between messages); false when it
// cannot be read.
bool ReadAll(const std::filesystem::path& path, std::string& text) {
    text.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char chunk[4096];
    while (true) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        text.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return true;
}

// Where each line of `text` starts and ends, as a text reader sees them:
// "\n", "\r\n" and "\r" end a line, and a final line break does not start
// another line.
void SplitLines(const std::string& text, std::vector<std::pair<std::size_t, std::size_t>>& lines) {
    lines.clear();
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            lines.emplace_back(start, i);
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    if (start < text.size()) {
        lines.emplace_back(start, text.size());
    }
}

bool WriteAll(const std::filesystem::path& path, int flags, std::string_view text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | flags, 0644);
    if (fd < 0) {
        return false;
    }
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            break;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return ::close(fd) == 0 && done == text.size();
}

} // namespace

std::filesystem::path DebugFile::FilePath() {
    return engine::Application::PersistentDataPath() / "Debug.dat";
}

void DebugFile::Log(std::string_view message, LogType log) {
    if (!Enabled()) {
        return;
    }
    const std::filesystem::path& folder = engine::Application::PersistentDataPath();
    if (folder.native() != _folder.native()) {
        _folder = folder;
        _filePath = FilePath();
    }
    const std::filesystem::path& path = _filePath;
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
    // Every buffer below keeps its room from the message before: a message
    // in the middle of play reads and writes the file without allocating.
    std::string& line = _line;
    line.clear();
    AppendTimeStamp(line);
    line += Tag(log);
    line += message;
    line += '\n';

    ReadAll(path, _contents);
    SplitLines(_contents, _lines);
    const auto count = static_cast<long long>(_lines.size());
    if (count >= _maxMessages) {
        // The oldest line always goes; lines beyond the limit (left by a larger
        // limit in an earlier run) go too.
        const long long end = std::min(count, static_cast<long long>(_maxMessages) + 1);
        _rewrite.clear();
        for (long long i = 1; i < end; ++i) {
            const auto [from, to] = _lines[static_cast<std::size_t>(i)];
            _rewrite.append(_contents, from, to - from);
            _rewrite += '\n';
        }
        WriteAll(path, O_TRUNC, _rewrite);
    }
    if (!WriteAll(path, O_APPEND, line)) {
        engine::Log::Error("DebugFile - cannot write " + path.string());
    }
}

} // namespace game
