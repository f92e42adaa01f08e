#pragma once
// Whole files read and written with the errors as values: the engine's data
// and the game's save go through these.

#include "Result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace engine::Files {

// The whole file.
Result<std::string> Read(const std::filesystem::path& path);

// Replaces the file's content in one step: the bytes go to a temporary file in
// the same folder, are flushed to the disk and renamed over the file, so a
// crash leaves the old content or the new, never half of either. On failure
// the old file is untouched and no temporary file is left.
Result<void> WriteAtomically(const std::filesystem::path& path, std::string_view bytes);

} // namespace engine::Files
