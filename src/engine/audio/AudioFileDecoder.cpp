/*
 * Turns a sound file into an AudioClip through libsndfile. The header's channel count and length
 * are checked before memory is taken for the samples; the floats read then go to
 * AudioClip::FromSamples, which keeps them as 16-bit. Failures found on the way are thrown as
 * DataError with the relative path.
 */
#include "engine/audio/internal/AudioFileDecoder.h"

#include "engine/DataError.h"

#include <sndfile.h>

#include <stdexcept>

namespace engine {

namespace {
// Ten minutes of stereo at 48 kHz: anything longer is not a game sound and
// would only eat memory.
constexpr sf_count_t kMaxFrames = 48000LL * 60 * 10;
} // namespace

std::unique_ptr<AudioClip> AudioFileDecoder::Decode(const std::string& relativePath) {
    const std::string file = Assets::PathOf(relativePath).string();
    // libsndfile expects the format field to be zero when it opens an ordinary file for reading.
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    if (sound == nullptr) {
        throw DataError(relativePath, "", "",
                        std::string("cannot decode the sound: ") + sf_strerror(nullptr));
    }
    // Closes the handle on every way out, the throws below included. It comes after the null check
    // because sf_close needs an open handle.
    struct Closer {
        SNDFILE* sound;
        ~Closer() { sf_close(sound); }
    } closer{sound};

    if (info.channels != 1 && info.channels != 2) {
        throw DataError(relativePath, "", "",
                        "sounds are mono or stereo; this one has " + std::to_string(info.channels) +
                            " channels");
    }
    if (info.frames < 0 || info.frames > kMaxFrames) {
        throw DataError(relativePath, "", "", "the sound is too long for a game clip");
    }
    // The vector counts samples while sf_readf_float counts frames: 1000 stereo frames need 2000
    // floats.
    std::vector<float> samples(static_cast<std::size_t>(info.frames) *
                               static_cast<std::size_t>(info.channels));
    const sf_count_t read = sf_readf_float(sound, samples.data(), info.frames);
    if (read < 0) {
        throw DataError(relativePath, "", "", std::string("cannot decode the sound: ") + sf_strerror(sound));
    }
    // A truncated file keeps what could be read.
    samples.resize(static_cast<std::size_t>(read) * static_cast<std::size_t>(info.channels));
    try {
        return AudioClip::FromSamples(std::move(samples), info.channels, info.samplerate);
    } catch (const std::invalid_argument& e) {
        throw DataError(relativePath, "", "", e.what());
    }
}

} // namespace engine
