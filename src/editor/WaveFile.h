#pragma once
// Writes 16-bit PCM WAV files, the format every sound editor opens.

#include <filesystem>
#include <string>
#include <vector>

namespace editor {

// Interleaved float samples (-1..1, clamped beyond) to `path`. Empty on
// success, otherwise what went wrong.
std::string WriteWave(const std::filesystem::path& path, const std::vector<float>& samples, int channels,
                      int sampleRate);

} // namespace editor
