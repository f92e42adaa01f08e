#include "AudioClip.h"

#include "engine/audio/internal/AudioBackend.h"

#include "engine/Reflect.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// Gives the pages wholly inside [begin, end) back to the system: their
// values are never read again (they read as zeros if they were).
void ForgetPages(const float* begin, const float* end) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) & ~(page - 1);
    const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(end) & ~(page - 1);
    if (to > from) {
        madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
    }
}

// Bytes of samples held now, over every clip.
std::int64_t g_heldBytes = 0;

// The clips that can make their samples again.
std::vector<const AudioClip*>& Remakeable() {
    static std::vector<const AudioClip*> clips;
    return clips;
}

std::int64_t BytesOf(const std::vector<std::int16_t>& samples) {
    return static_cast<std::int64_t>(samples.capacity() * sizeof(std::int16_t));
}

} // namespace

void AudioClip::Describe(TypeBuilder<AudioClip>&) {}
ENGINE_DEFINE_TYPE(AudioClip)

AudioClip::~AudioClip() {
    AudioBackend::Get().ForgetClip(*this);
    if (_remake) {
        std::erase(Remakeable(), this);
    }
    g_heldBytes -= BytesOf(_samples);
}

std::int64_t AudioClip::HeldBytes() {
    return g_heldBytes;
}

float AudioClip::Length() const {
    return _frequency > 0 ? static_cast<float>(Frames()) / static_cast<float>(_frequency) : 0.0f;
}

std::span<const std::int16_t> AudioClip::Pcm() const {
    if (!HoldsSamples() && _remake) {
        Hold(_remake());
    }
    return _samples;
}

std::vector<float> AudioClip::SamplesAsFloat() const {
    const std::span<const std::int16_t> pcm = Pcm();
    std::vector<float> samples(pcm.size());
    std::transform(pcm.begin(), pcm.end(), samples.begin(),
                   [](std::int16_t s) { return static_cast<float>(s) / kFullScale; });
    return samples;
}

void AudioClip::LetSamplesGo() const {
    if (_remake) {
        const std::int64_t before = BytesOf(_samples);
        // A new vector, not `= {}`: assigning an empty list keeps the memory.
        _samples = std::vector<std::int16_t>();
        g_heldBytes += BytesOf(_samples) - before;
    }
}

void AudioClip::LetAllSamplesGo() {
    for (const AudioClip* clip : Remakeable()) {
        clip->LetSamplesGo();
    }
}

void AudioClip::SetRemake(std::function<std::vector<float>()> remake) {
    std::erase(Remakeable(), this);
    _remake = std::move(remake);
    if (_remake) {
        Remakeable().push_back(this);
    }
}

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::vector<float> samples, int channels, int frequency) {
    auto clip = std::make_unique<AudioClip>();
    clip->SetSamples(std::move(samples), channels, frequency);
    return clip;
}

void AudioClip::SetSamples(std::vector<float> samples, int channels, int frequency) {
    if (channels != 1 && channels != 2) {
        throw std::invalid_argument("audio clips are mono or stereo, not " + std::to_string(channels) +
                                    " channels");
    }
    if (frequency < 1000 || frequency > 192000) {
        throw std::invalid_argument("audio clip frequency " + std::to_string(frequency) +
                                    " Hz is out of range");
    }
    if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        throw std::invalid_argument("audio clip samples do not fill whole frames");
    }
    // A clip that changes after it was uploaded must be uploaded again.
    AudioBackend::Get().ForgetClip(*this);
    _channels = channels;
    _frequency = frequency;
    _frames = static_cast<int>(samples.size() / static_cast<std::size_t>(channels));
    Hold(std::move(samples));
    const std::size_t blockSamples = static_cast<std::size_t>(kPeakBlockFrames) * channels;
    _blockPeaks.assign((_samples.size() + blockSamples - 1) / blockSamples, 0.0f);
    for (std::size_t i = 0; i < _samples.size(); ++i) {
        float& block = _blockPeaks[i / blockSamples];
        block = std::max(block, std::abs(static_cast<float>(_samples[i])) / kFullScale);
    }
    _peak = _blockPeaks.empty() ? 0.0f : *std::max_element(_blockPeaks.begin(), _blockPeaks.end());
}

void AudioClip::Hold(std::vector<float> samples) const {
    // Rounded to the nearest step, the way a 16-bit file reads back. Piece
    // by piece, giving back the floats' pages as they are done with, so the
    // long music never holds its floats and its 16 bits whole at once.
    const std::int64_t before = BytesOf(_samples);
    _samples = std::vector<std::int16_t>();
    _samples.reserve(samples.size());
    g_heldBytes += BytesOf(_samples) - before;
    constexpr std::size_t kPiece = 256 * 1024;
    for (std::size_t from = 0; from < samples.size(); from += kPiece) {
        const auto begin = samples.begin() + static_cast<std::ptrdiff_t>(from);
        const auto end =
            samples.begin() + static_cast<std::ptrdiff_t>(std::min(samples.size(), from + kPiece));
        std::transform(begin, end, std::back_inserter(_samples), [](float s) {
            const float scaled = std::nearbyint(std::clamp(s, -1.0f, 1.0f) * kFullScale);
            return static_cast<std::int16_t>(std::min(scaled, kFullScale - 1.0f));
        });
        ForgetPages(std::to_address(begin), std::to_address(end));
    }
}

} // namespace engine
