#pragma once
// Compares two pictures of the same scene, such as screenshots taken before
// and after a change to the renderer, allowing for what a person cannot see:
// each channel may differ by a few levels, and an edge may land a pixel over
// (rounding a position differently moves it by one). A pixel counts as the
// same when a pixel of the other picture within `shift` pixels of it has every
// channel within `tolerance` levels; the test is made both ways.

#include <cstdint>
#include <string>
#include <vector>

namespace editor {

// Rows of RGBA bytes, top first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

struct PictureDifference {
    bool sameSize = true;
    // Pixels (of the larger count of the two directions) with no match.
    std::int64_t unmatched = 0;
    std::int64_t pixels = 0;
    // Over all pixels, at the same place: the largest and the mean difference
    // of a channel.
    int largestDifference = 0;
    double meanDifference = 0.0;
    // Where the unmatched pixels are: white on black, the first picture's size.
    Picture mask;
};

PictureDifference ComparePictures(const Picture& a, const Picture& b, int tolerance, int shift);

// Reads a PNG; an empty string or the problem.
std::string ReadPicture(const std::string& path, Picture& out);
std::string WritePicture(const std::string& path, const Picture& picture);

} // namespace editor
