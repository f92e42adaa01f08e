/*
 * Measures how far two RGBA pictures differ, and reads and writes such pictures through SDL.
 * `ComparePictures` takes plain same-place differences over every byte, then has `Unmatched`
 * search the neighbourhood of each pixel in both directions.
 */
#include "PictureCompare.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>

namespace editor {

namespace {

// The largest difference of any channel, alpha included: (10, 20, 30, 255) against (12, 20, 25,
// 255) gives 5.
int ChannelDistance(const std::uint8_t* p, const std::uint8_t* q) {
    int largest = 0;
    for (int c = 0; c < 4; ++c) {
        largest = std::max(largest, std::abs(static_cast<int>(p[c]) - static_cast<int>(q[c])));
    }
    return largest;
}

// Pixels of `a` that no pixel of `b` near them matches; marks them in `mask`.
std::int64_t Unmatched(const Picture& a, const Picture& b, int tolerance, int shift, Picture* mask) {
    std::int64_t count = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const std::uint8_t* p = &a.rgba[(static_cast<std::size_t>(y) * a.width + x) * 4];
            bool matched = false;
            // Tries up to (2 * shift + 1)² places, 9 for a shift of 1, and stops at the first
            // match. With a shift of 0 only the same place counts.
            for (int dy = -shift; dy <= shift && !matched; ++dy) {
                for (int dx = -shift; dx <= shift && !matched; ++dx) {
                    const int bx = x + dx;
                    const int by = y + dy;
                    // Places outside the other picture are skipped, so border pixels have fewer
                    // chances to match.
                    if (bx < 0 || by < 0 || bx >= b.width || by >= b.height) {
                        continue;
                    }
                    matched = ChannelDistance(p, &b.rgba[(static_cast<std::size_t>(by) * b.width + bx) * 4]) <=
                              tolerance;
                }
            }
            if (!matched) {
                count++;
                if (mask != nullptr) {
                    std::uint8_t* m = &mask->rgba[(static_cast<std::size_t>(y) * mask->width + x) * 4];
                    // Alpha is left alone, since `ComparePictures` has already made the mask
                    // opaque.
                    m[0] = m[1] = m[2] = 255;
                }
            }
        }
    }
    return count;
}

} // namespace

PictureDifference ComparePictures(const Picture& a, const Picture& b, int tolerance, int shift) {
    PictureDifference result;
    // Only `sameSize` is set here; the other figures keep their defaults and the mask stays empty,
    // so check `sameSize` first.
    if (a.width != b.width || a.height != b.height) {
        result.sameSize = false;
        return result;
    }
    result.pixels = static_cast<std::int64_t>(a.width) * a.height;
    result.mask.width = a.width;
    result.mask.height = a.height;
    result.mask.rgba.assign(a.rgba.size(), 0);
    for (std::size_t i = 3; i < result.mask.rgba.size(); i += 4) {
        result.mask.rgba[i] = 255;
    }
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) {
        const int d = std::abs(static_cast<int>(a.rgba[i]) - static_cast<int>(b.rgba[i]));
        result.largestDifference = std::max(result.largestDifference, d);
        sum += d;
    }
    // The mean is per channel and not per pixel: a single pixel that is 8 off in one channel gives
    // 2.0.
    result.meanDifference = a.rgba.empty() ? 0.0 : static_cast<double>(sum) / static_cast<double>(a.rgba.size());
    // One direction can miss a detail. If `b` has a lone dot on a plain ground, every pixel of `a`
    // finds plain ground within a shift of 1 and the first pass counts 0, while the pass from `b`
    // counts the dot. Only the pass from `a` marks the mask.
    result.unmatched =
        std::max(Unmatched(a, b, tolerance, shift, &result.mask), Unmatched(b, a, tolerance, shift, nullptr));
    return result;
}

std::string ReadPicture(const std::string& path, Picture& out) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        return "cannot read " + path + ": " + IMG_GetError();
    }
    // This format means the bytes R, G, B, A in memory order on any machine, which is the layout
    // `Picture` uses.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        return "cannot convert " + path + ": " + SDL_GetError();
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    // Copied row by row because a surface's rows may be padded, making `pitch` larger than four
    // bytes per pixel.
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        std::copy(row, row + static_cast<std::ptrdiff_t>(rgba->w) * 4,
                  out.rgba.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return {};
}

std::string WritePicture(const std::string& path, const Picture& picture) {
    // The surface borrows the picture's pixels without copying them, and freeing it leaves them
    // alone. Saving only reads them, which is why the const can be cast away.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(picture.rgba.data()), picture.width, picture.height, 32, picture.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return std::string("cannot make a picture: ") + SDL_GetError();
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok ? std::string() : "cannot write " + path + ": " + IMG_GetError();
}

} // namespace editor
