/*
 * Reads and replaces whole files through POSIX descriptors, with failures returned as IoError
 * values holding the path, a message and the errno code. A replacement runs in a fixed order:
 * write a temporary file, flush it, close it, rename it over the target, then flush the folder.
 */
#include "Files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine::Files {

namespace {

IoError ErrorOf(const std::filesystem::path& path, const std::string& what) {
    // Saved before the strings are built, since that work may overwrite errno.
    const int code = errno;
    return {path.string(), what + ": " + std::strerror(code), code};
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // write may take fewer bytes than asked: if 4096 of 10000 go out, the loop continues with
        // the remaining 5904.
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

Result<std::string> Read(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return ErrorOf(path, "cannot open");
    }
    std::string text;
    char buffer[16384];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            IoError error = ErrorOf(path, "cannot read");
            ::close(fd);
            return error;
        }
        if (got == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return text;
}

Result<void> WriteAtomically(const std::filesystem::path& path, std::string_view bytes) {
    // mkostemp replaces the X's in place, so this string then holds the real name that the rename
    // and the clean-up need.
    std::string temporary = path.string() + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return ErrorOf(temporary, "cannot create");
    }
    auto abandon = [&](const char* what) {
        IoError error = ErrorOf(temporary, what);
        ::close(fd);
        ::unlink(temporary.c_str());
        return error;
    };
    if (!WriteAll(fd, bytes)) {
        return abandon("cannot write");
    }
    // Flushed before the rename; otherwise a crash could leave the new name pointing at content
    // that never reached the disk.
    if (::fsync(fd) != 0) {
        return abandon("cannot flush to the disk");
    }
    // abandon is not used from here on, because it would close the descriptor a second time.
    if (::close(fd) != 0) {
        IoError error = ErrorOf(temporary, "cannot close");
        ::unlink(temporary.c_str());
        return error;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        IoError error = ErrorOf(path, "cannot rename " + temporary + " over it");
        ::unlink(temporary.c_str());
        return error;
    }
    // The rename itself reaches the disk with the folder's entry.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

} // namespace engine::Files
