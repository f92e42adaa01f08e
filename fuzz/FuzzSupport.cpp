/*
 * Sets up the engine once per process, keeps one scratch folder per name and gives targets their
 * file access and UTF-8 check. Folders are made on demand, remembered in a static map and removed
 * by an exit handler. Failures to make a folder or write a file go through Fail, which aborts, so
 * callers get no error to handle.
 */
#include "FuzzSupport.h"

#include "engine/Core.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace fuzz {

// The lead byte's high bits give the sequence length, and each following byte must start with bits
// 10. E2 82 AC passes as one sequence of 3; E2 82 alone fails because 0 + 3 > 2. A stray
// continuation byte gets length 0 and fails; empty text passes.
bool WholeUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80            ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

void PrepareEngine() {
    // The static's initialiser runs once, so repeated calls per input cost almost nothing.
    static const bool prepared = [] {
        engine::Engine::SetHeadless(true);
        engine::Engine::SetRenderEnabled(false);
        engine::Log::SetStderrEnabled(false);
        return true;
    }();
    (void)prepared;
}

void Shutdown() {
    engine::Engine::Reset();
}

// The returned reference stays valid as other names are added, since map nodes do not move.
const std::filesystem::path& ScratchFolder(std::string_view name) {
    static std::map<std::string, std::filesystem::path, std::less<>> folders;
    if (const auto it = folders.find(name); it != folders.end()) {
        return it->second;
    }
    std::error_code error;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, error) || ::access(base.c_str(), W_OK) != 0) {
        base = std::filesystem::temp_directory_path();
    }
    // mkdtemp overwrites the six X characters in place, so the string must be writable and
    // afterwards holds the real path.
    std::string pattern = (base / ("bolt-brawl-fuzz-" + std::string(name) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        Fail("cannot make a scratch folder in " + base.string());
    }
    const std::filesystem::path folder = pattern;
    // The folder goes when the process ends normally; a crash leaves it for a look.
    static const bool cleanup = [] {
        // Registered after folders was constructed, so at exit it runs before the map is
        // destroyed.
        std::atexit([] {
            std::error_code ignored;
            for (const auto& [_, path] : folders) {
                std::filesystem::remove_all(path, ignored);
            }
        });
        return true;
    }();
    (void)cleanup;
    return folders.emplace(std::string(name), folder).first->second;
}

// A folder that cannot be opened yields no entries, and removal errors are ignored.
void EmptyFolder(const std::filesystem::path& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::filesystem::remove_all(entry.path(), error);
    }
}

void WriteFile(const std::filesystem::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) {
        Fail("cannot write " + path.string());
    }
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Fail(std::string_view what) {
    // The view need not end in a null, so its length is passed explicitly.
    std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::fflush(stderr);
    std::abort();
}

} // namespace fuzz
