/*
 * Compares two PNG pictures and turns the result into an exit code. The set-up function binds the
 * command's arguments to one shared options struct and returns a callable that reads them when it
 * runs, after parsing has filled them in. RunCompare then reads both pictures, prints the figures,
 * writes the mask if one is asked for, and holds the unmatched share against the allowed one.
 */
#include "ComparePicturesCommand.h"

#include "PictureCompare.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <string>

namespace editor {

namespace {

struct CompareOptions {
    std::string first;
    std::string second;
    int tolerance = 12;
    int shift = 1;
    double allow = 0.0;
    std::string mask;
};

int RunCompare(const CompareOptions& options) {
    Picture a;
    Picture b;
    for (const auto& [path, picture] : {std::pair{&options.first, &a}, std::pair{&options.second, &b}}) {
        if (const std::string problem = ReadPicture(*path, *picture); !problem.empty()) {
            std::fprintf(stderr, "bolt-brawl-editor: %s\n", problem.c_str());
            return 1;
        }
    }
    const PictureDifference d = ComparePictures(a, b, options.tolerance, options.shift);
    if (!d.sameSize) {
        std::printf("different sizes: %dx%d and %dx%d\n", a.width, a.height, b.width, b.height);
        return 1;
    }
    // With no pixels to compare, the share is 0 rather than a division by zero.
    const double fraction = d.pixels > 0 ? static_cast<double>(d.unmatched) / static_cast<double>(d.pixels) : 0.0;
    std::printf("%lld of %lld pixels unmatched (%.4f %%) within %d levels and %d pixel(s); in place: largest "
                "channel difference %d, mean %.3f\n",
                static_cast<long long>(d.unmatched), static_cast<long long>(d.pixels), 100.0 * fraction,
                options.tolerance, options.shift, d.largestDifference, d.meanDifference);
    // The mask is written before the verdict, so a failed comparison leaves one too; pictures of
    // different sizes have already returned.
    if (!options.mask.empty()) {
        if (const std::string problem = WritePicture(options.mask, d.mask); !problem.empty()) {
            std::fprintf(stderr, "bolt-brawl-editor: %s\n", problem.c_str());
            return 1;
        }
    }
    // The limit itself passes: 50 of 10000 pixels is 0.005, which fits --allow 0.005 but not the
    // default 0.0.
    return fraction <= options.allow ? 0 : 1;
}

} // namespace

CommandRun SetUpComparePicturesCommand(CLI::App& command) {
    // The options hold references into this struct, so the returned callable shares its ownership
    // to keep it alive until the run.
    auto options = std::make_shared<CompareOptions>();
    command.add_option("first", options->first, "A PNG picture")->required();
    command.add_option("second", options->second, "The PNG picture to compare it with")->required();
    command.add_option("--tolerance", options->tolerance, "Levels (0-255) a channel may differ by")
        ->check(CLI::Range(0, 255));
    command.add_option("--shift", options->shift, "Pixels an edge may move by")->check(CLI::Range(0, 4));
    command.add_option("--allow", options->allow, "Fraction of pixels that may still differ")
        ->check(CLI::Range(0.0, 1.0));
    command.add_option("--mask", options->mask, "Write the unmatched pixels, white on black, to this PNG");
    return [options] { return RunCompare(*options); };
}

} // namespace editor
