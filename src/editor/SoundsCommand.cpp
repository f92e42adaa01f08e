/*
 * Defines the sounds subcommand: its options, the rendering of the game's sounds and the writing
 * of one WAV file for each. SetUpSoundsCommand only declares the options and returns a callable;
 * the work happens in RunSounds when that is called. RunSounds makes the folder first, so a bad
 * path fails before the slow rendering, then writes each sound and, if asked, prints its row of
 * figures.
 */
#include "SoundsCommand.h"

#include "SoundMeasure.h"
#include "SoundRender.h"
#include "WaveFile.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace editor {

namespace {

struct SoundsOptions {
    std::string folder;
    bool measure = false;
    int musicLoops = 2;
};

void PrintFigures(const RenderedSound& sound) {
    const SoundFigures f = MeasureSound(sound.samples, kRenderChannels, kRenderRate);
    // The last column is the length in seconds: 88200 floats are 44100 stereo frames, printed as
    // 1.00. The widths here must match the two heading rows in RunSounds.
    std::printf("%-20s %7.2f %8.2f %8.2f %7.1f %8d %7.2f\n", sound.name.c_str(), f.peakDecibels, f.momentaryMax,
                f.integrated, 100.0 * f.energyAbove10kHz, f.clippedSamples,
                static_cast<double>(sound.samples.size() / kRenderChannels) / kRenderRate);
}

int RunSounds(const SoundsOptions& options) {
    std::error_code error;
    std::filesystem::create_directories(options.folder, error);
    if (error) {
        std::fprintf(stderr, "bolt-brawl-editor: cannot make %s: %s\n", options.folder.c_str(),
                     error.message().c_str());
        return 1;
    }
    const std::vector<RenderedSound> sounds = RenderGameSounds(options.musicLoops);
    if (options.measure) {
        std::printf("%-20s %7s %8s %8s %7s %8s %7s\n", "sound", "peak", "M max", "integr.", ">10kHz", "clipped",
                    "seconds");
        std::printf("%-20s %7s %8s %8s %7s %8s %7s\n", "", "dBFS", "LUFS", "LUFS", "%", "samples", "");
    }
    for (const RenderedSound& sound : sounds) {
        const std::filesystem::path path = std::filesystem::path(options.folder) / (sound.name + ".wav");
        // The file is written before its figures are printed. The first failure ends the run with
        // code 1, and files already written stay.
        if (const std::string problem = WriteWave(path, sound.samples, kRenderChannels, kRenderRate);
            !problem.empty()) {
            std::fprintf(stderr, "bolt-brawl-editor: %s\n", problem.c_str());
            return 1;
        }
        if (options.measure) {
            PrintFigures(sound);
        }
    }
    return 0;
}

} // namespace

CommandRun SetUpSoundsCommand(CLI::App& command) {
    // The parser keeps references to these fields and fills them after this function has returned.
    // The shared pointer captured by the returned callable keeps them alive until the run.
    auto options = std::make_shared<SoundsOptions>();
    command.add_option("DIR", options->folder, "Folder for the WAV files (made if missing)")->required();
    command.add_flag("--measure", options->measure,
                     "Print each sound's peak, loudness (momentary maximum and integrated, LUFS), share of "
                     "energy above 10 kHz and clipped samples");
    command.add_option("--music-loops", options->musicLoops, "How many times the music loop is rendered")
        ->check(CLI::Range(1, 16));
    return [options] { return RunSounds(*options); };
}

} // namespace editor
