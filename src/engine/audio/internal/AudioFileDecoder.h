#pragma once
// Internal to the audio module: reads WAV, OGG and FLAC files with libsndfile.

#include "engine/audio/AudioClip.h"

#include <memory>
#include <string>

namespace engine {

class AudioFileDecoder {
public:
    // The clip in the file at `relativePath` under the data path. Throws
    // DataError naming the file when it cannot be read or is not mono or stereo.
    static std::unique_ptr<AudioClip> Decode(const std::string& relativePath);
};

} // namespace engine
