/*
 * Works out how far a new voice must be turned down so that its peaks, added to those of the
 * voices already sounding, stay within a given headroom. It walks through the new clip one peak
 * block at a time and keeps the smallest factor found. Only the stored block peaks are read, not
 * the samples.
 */
#include "engine/audio/internal/AudioHeadroom.h"

#include "AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The loudest block around `seconds` into the voice: the neighbours cover a
// mixing update that may pass between reading a voice's position and the
// new voice's first samples.
float PeakAround(const SoundingVoice& voice, double seconds) {
    const std::vector<float>& blocks = voice.clip->BlockPeaks();
    if (blocks.empty()) {
        return 0.0f;
    }
    const auto count = static_cast<long long>(blocks.size());
    const auto at = static_cast<long long>(
        std::floor(seconds * voice.clip->Frequency() / AudioClip::kPeakBlockFrames));
    float peak = 0.0f;
    for (long long b = at - 1; b <= at + 1; ++b) {
        long long index = b;
        if (voice.looping) {
            // The remainder of a negative number is negative in C++, hence the second step: with
            // 10 blocks, index -1 becomes 9.
            index = ((index % count) + count) % count;
        } else if (index < 0 || index >= count) {
            continue;
        }
        peak = std::max(peak, blocks[static_cast<std::size_t>(index)]);
    }
    return peak;
}

} // namespace

float FitToHeadroom(const std::vector<SoundingVoice>& sounding, const SoundingVoice& added, float headroom) {
    if (added.clip == nullptr || added.gain <= 0.0f || added.rate <= 0.0) {
        return 1.0f;
    }
    // Real seconds that one block lasts: 256 frames at 44100 Hz and rate 2 take about 2.9 ms.
    const double step = static_cast<double>(AudioClip::kPeakBlockFrames) / added.clip->Frequency() / added.rate;
    const double length = added.clip->Length() / added.rate;
    float factor = 1.0f;
    for (double t = 0.0; t < length; t += step) {
        // Positions are in clip seconds and t in real seconds, so t is scaled by the rate.
        const float own = added.gain * PeakAround(added, added.position + t * added.rate);
        if (own <= 0.0f) {
            continue;
        }
        float others = 0.0f;
        for (const SoundingVoice& voice : sounding) {
            if (voice.clip != nullptr && voice.gain > 0.0f && t < voice.until) {
                others += voice.gain * PeakAround(voice, voice.position + t * voice.rate);
            }
        }
        // With headroom 1, others at 0.7 and own at 0.6, the factor is 0.3 / 0.6 = 0.5. It starts
        // at 1, so a voice is never raised.
        factor = std::min(factor, std::max(0.0f, headroom - others) / own);
        if (factor <= 0.0f) {
            return 0.0f;
        }
    }
    return factor;
}

} // namespace engine
