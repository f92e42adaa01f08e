/*
 * Measures a decoded sound given as interleaved float samples: peak, clipping, loudness and the
 * share of high-frequency energy. `MeasureSound` passes each channel through two weighting filters
 * and adds up their power per frame. Running sums of that power then give the mean of any window,
 * from which it takes the loudest moment and the gated overall loudness. The unweighted mix of the
 * channels goes to `HissShare`, which examines its spectrum.
 */
#include "SoundMeasure.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>

namespace editor {

namespace {

constexpr double kWindowSeconds = 0.4;
// A quarter of the window, so neighbouring blocks overlap by three quarters.
constexpr double kHopSeconds = 0.1;
constexpr double kAbsoluteGate = -70.0;
// In decibels relative to the mean of the blocks that pass the absolute gate.
constexpr double kRelativeGate = -10.0;
constexpr double kHissHertz = 10000.0;
// Must be a power of two, because `Fft` only works on such sizes.
constexpr std::size_t kSpectrumFrame = 4096;

// A direct-form biquad in doubles.
struct Biquad {
    // Already divided by a0, and in the order in which the design functions list them.
    double b0, b1, b2, a1, a2;
    // The filter's memory between samples. Each channel needs a fresh `Biquad`, or one channel
    // would leak into the next.
    double z1 = 0.0, z2 = 0.0;
    double Process(double x) {
        const double y = b0 * x + z1;
        // Uses the previous sample's `z2`, so it has to come before the line that replaces it.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two stages of the loudness weighting, a high shelf for the head's
// acoustic effect and a high pass for the ear's weak low end, designed from
// their analog prototypes so that any sample rate gets the same curve.
Biquad HeadShelf(double sampleRate) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    // The tangent makes up for the frequency warping of the bilinear transform, so the curve sits
    // at `f0` at any rate. At 48000 Hz, k is about 0.1105.
    const double k = std::tan(std::numbers::pi * f0 / sampleRate);
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    // At zero frequency the coefficients give 4k² / 4k² = 1, and at half the sample rate 4vh / 4 =
    // vh: lows pass unchanged while the top gains about 4 dB.
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad EarHighPass(double sampleRate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * f0 / sampleRate);
    const double a0 = 1.0 + k / q + k * k;
    // The numerator 1, -2, 1 sums to 0, so a constant offset is filtered out.
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

double Lufs(double meanSquare) {
    // Silence has no logarithm, so it gets a floor of -120. A mean square of 0.1 gives -10.691.
    return meanSquare > 0.0 ? -0.691 + 10.0 * std::log10(meanSquare) : -120.0;
}

// An in-place radix-2 transform; the size must be a power of two.
void Fft(std::vector<std::complex<double>>& data) {
    const std::size_t n = data.size();
    // Puts the entries in bit-reversed order, with `j` counting from the top bit down: for 8
    // entries, i = 1, 2, 3 gives j = 4, 2, 6. Testing `i < j` swaps each pair once and not back
    // again.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(data[i], data[j]);
        }
    }
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(length));
        for (std::size_t start = 0; start < n; start += length) {
            std::complex<double> w = 1.0;
            for (std::size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> even = data[start + k];
                const std::complex<double> odd = data[start + k + length / 2] * w;
                data[start + k] = even + odd;
                data[start + k + length / 2] = even - odd;
                w *= step;
            }
        }
    }
}

// Share of the energy above 10 kHz, from Hann-windowed frames of the channels' mix.
double HissShare(const std::vector<double>& mono, int sampleRate) {
    std::vector<double> padded = mono;
    // A sound shorter than a frame is filled up with silence, so there is at least one full frame.
    padded.resize(std::max(padded.size(), kSpectrumFrame), 0.0);
    // At half a frame's hop the overlapping Hann windows add up to 1, so samples faded out by one
    // frame count in the next.
    const std::size_t hop = kSpectrumFrame / 2;
    const auto firstHissBin =
        static_cast<std::size_t>(std::ceil(kHissHertz * kSpectrumFrame / static_cast<double>(sampleRate)));
    double hiss = 0.0, total = 0.0;
    std::vector<std::complex<double>> frame(kSpectrumFrame);
    // Lets the last frame run past the end, where zeros are used: 5000 samples get frames at 0 and
    // 2048.
    for (std::size_t start = 0; start + kSpectrumFrame <= padded.size() + hop; start += hop) {
        for (std::size_t i = 0; i < kSpectrumFrame; ++i) {
            const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) /
                                                       static_cast<double>(kSpectrumFrame));
            const std::size_t at = start + i;
            frame[i] = at < padded.size() ? padded[at] * window : 0.0;
        }
        Fft(frame);
        // For real input the upper half mirrors the lower one, so the bins up to the middle are
        // enough.
        for (std::size_t k = 0; k <= kSpectrumFrame / 2; ++k) {
            const double power = std::norm(frame[k]);
            total += power;
            if (k >= firstHissBin) {
                hiss += power;
            }
        }
    }
    return total > 0.0 ? hiss / total : 0.0;
}

} // namespace

SoundFigures MeasureSound(const std::vector<float>& samples, int channels, int sampleRate) {
    SoundFigures figures;
    if (channels < 1 || sampleRate <= 0 || samples.empty()) {
        return figures;
    }
    // An incomplete frame at the end is dropped.
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    const auto window = static_cast<std::size_t>(std::llround(kWindowSeconds * sampleRate));
    const auto hop = static_cast<std::size_t>(std::llround(kHopSeconds * sampleRate));
    // A sound shorter than a window is measured as if silence followed it. One of 0.1 s fills a
    // quarter of the window and so reads about 6 dB lower than the same level held throughout.
    const std::size_t measured = std::max(frames, window);

    std::vector<double> mono(frames, 0.0);
    // power[i]: the K-weighted power of frame i summed over the channels.
    std::vector<double> power(measured, 0.0);
    for (int c = 0; c < channels; ++c) {
        Biquad shelf = HeadShelf(sampleRate);
        Biquad highPass = EarHighPass(sampleRate);
        for (std::size_t i = 0; i < measured; ++i) {
            const double x = i < frames ? samples[i * channels + c] : 0.0;
            if (i < frames) {
                mono[i] += x / channels;
                const double magnitude = std::abs(x);
                figures.peak = std::max(figures.peak, magnitude);
                figures.clippedSamples += magnitude >= 1.0 ? 1 : 0;
            }
            const double z = highPass.Process(shelf.Process(x));
            power[i] += z * z;
        }
    }
    figures.peakDecibels = figures.peak > 0.0 ? 20.0 * std::log10(figures.peak) : -120.0;

    // Running sums make every window's mean one subtraction.
    std::vector<double> sum(measured + 1, 0.0);
    for (std::size_t i = 0; i < measured; ++i) {
        sum[i + 1] = sum[i] + power[i];
    }
    const auto mean = [&](std::size_t start) { return (sum[start + window] - sum[start]) / window; };

    // Momentary: every 10 ms, so a short sound's loudest moment is not missed.
    const std::size_t fineHop = std::max<std::size_t>(1, static_cast<std::size_t>(sampleRate / 100));
    for (std::size_t start = 0; start + window <= measured; start += fineHop) {
        figures.momentaryMax = std::max(figures.momentaryMax, Lufs(mean(start)));
    }

    std::vector<double> blocks;
    for (std::size_t start = 0; start + window <= measured; start += hop) {
        if (Lufs(mean(start)) > kAbsoluteGate) {
            blocks.push_back(mean(start));
        }
    }
    if (!blocks.empty()) {
        double all = 0.0;
        for (double b : blocks) {
            all += b;
        }
        // Powers are averaged before the logarithm is taken. With one block at -20 and one at -50,
        // the mean is about -23 and the gate about -33, so the quiet block drops out and the
        // result is -20.
        const double gate = Lufs(all / static_cast<double>(blocks.size())) + kRelativeGate;
        double kept = 0.0;
        int count = 0;
        for (double b : blocks) {
            if (Lufs(b) > gate) {
                kept += b;
                count++;
            }
        }
        figures.integrated = count > 0 ? Lufs(kept / count) : -120.0;
    }
    figures.energyAbove10kHz = HissShare(mono, sampleRate);
    return figures;
}

} // namespace editor
