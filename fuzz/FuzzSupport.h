#pragma once
// What the fuzz targets share: a quiet headless engine, a scratch folder of
// their own (in memory where the machine has one, so the disk is not worn by
// millions of small writes), whole-file reads and writes, and a loud stop when
// a target's own check finds a fault.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

// Headless, nothing drawn, the log kept off stderr (subscribers still see it).
// Safe to call more than once.
void PrepareEngine();

// Ends what the targets leave loaded, as the game's own exit does, while the
// registries loaded things sign out of still exist (the replay calls it last).
void Shutdown();

// A fresh folder for this process, made on the first call for each name.
const std::filesystem::path& ScratchFolder(std::string_view name);
// Removes everything inside the folder, keeping the folder.
void EmptyFolder(const std::filesystem::path& folder);

void WriteFile(const std::filesystem::path& path, std::string_view text);
std::string ReadFile(const std::filesystem::path& path);

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Whole UTF-8 sequences only (overlong forms are not looked for).
bool WholeUtf8(std::string_view text);

// A check of the target failed: says what to stderr and aborts, which both the
// fuzzer and the corpus replay report as a crash with the input that caused it.
[[noreturn]] void Fail(std::string_view what);

} // namespace fuzz
