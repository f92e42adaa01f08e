// The real game, playing by itself and saving at every coin, killed with
// SIGKILL again and again over one data folder: half the kills at a random
// moment of play, half a moment after a save has begun (its temporary file
// was just made). After every kill the save is either not there yet or a
// whole file with a good digest and no less progress than before; nothing is
// ever kept aside as unreadable; and temporary files a kill leaves behind are
// gone once the next run has started.
//
// BOLT_BRAWL_KILLS sets the number of kills (default 40), BOLT_BRAWL_KILL_SEED
// the seed of the moments (default 1).

#include "support/GameProcess.h"

#include "save/SaveFile.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kSaveName = "GameData.dat";

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int Setting(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

// The game's run, started without waiting for it.
class RunningGame {
public:
    RunningGame(const std::vector<std::string>& arguments, const std::filesystem::path& outputFile)
        : _outputFile(outputFile) {
        std::vector<std::string> args{testsupport::GameExecutable().string()};
        args.insert(args.end(), arguments.begin(), arguments.end());
        _pid = testsupport::SpawnProgram(args, outputFile);
    }
    ~RunningGame() {
        if (_pid > 0) {
            Kill();
        }
    }
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    bool Started() const { return _pid > 0; }
    // True when the kill ended it (it had not stopped by itself before).
    bool Kill() {
        ::kill(_pid, SIGKILL);
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _pid = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    std::string Output() const { return ReadFile(_outputFile); }

private:
    pid_t _pid = -1;
    std::filesystem::path _outputFile;
};

// Temporary save files as they are made in the data folder.
class SaveWatch {
public:
    explicit SaveWatch(const std::filesystem::path& folder) {
        _fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (_fd >= 0) {
            ::inotify_add_watch(_fd, folder.c_str(), IN_CREATE);
        }
    }
    ~SaveWatch() {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    SaveWatch(const SaveWatch&) = delete;
    SaveWatch& operator=(const SaveWatch&) = delete;

    bool Ready() const { return _fd >= 0; }
    // Waits until `count` temporary save files have been made since the watch
    // began; false when that takes longer than `limit`.
    bool WaitForSaves(int count, std::chrono::milliseconds limit) {
        const auto until = Clock::now() + limit;
        while (_saves < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            if (left.count() <= 0) {
                return false;
            }
            pollfd waiting{_fd, POLLIN, 0};
            if (::poll(&waiting, 1, static_cast<int>(left.count())) > 0) {
                Drain();
            }
        }
        return true;
    }
    int Saves() {
        Drain();
        return _saves;
    }

private:
    void Drain() {
        alignas(inotify_event) char buffer[4096];
        while (true) {
            const ssize_t got = ::read(_fd, buffer, sizeof buffer);
            if (got <= 0) {
                return;
            }
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                const std::string name = event->len > 0 ? event->name : "";
                if (name.rfind(std::string(kSaveName) + ".", 0) == 0 &&
                    name.find("unreadable") == std::string::npos) {
                    _saves++;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

    int _fd = -1;
    int _saves = 0;
};

struct Folder {
    bool saveExists = false;
    std::set<std::string> temporaries;
    std::set<std::string> keptAside;
};

Folder Look(const std::filesystem::path& data) {
    Folder folder;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(data, error)) {
        const std::string name = entry.path().filename().string();
        if (name == kSaveName) {
            folder.saveExists = true;
        } else if (name.rfind(std::string(kSaveName) + ".", 0) == 0) {
            (name.find("unreadable") != std::string::npos ? folder.keptAside : folder.temporaries)
                .insert(name);
        }
    }
    return folder;
}

struct Progress {
    std::int32_t coins = 0;
    std::int32_t gamesStarted = 0;
    std::int32_t bestScore = 0;
};

// The save as the next run will load it: whole, signed, and no less far on
// than before (the autopilot never spends coins).
void ExpectWholeSave(const std::filesystem::path& file, Progress& progress, const std::string& when) {
    const std::string text = ReadFile(file);
    game::SaveGameData save;
    try {
        save = game::SaveFile::FromText(text);
    } catch (const game::SaveFile::FormatError& e) {
        ADD_FAILURE() << when << ": the save cannot be read (" << e.what() << "):\n" << text;
        return;
    }
    EXPECT_EQ(save.HashOfContents, game::SaveFile::Digest(text)) << when << ": the digest does not match";
    EXPECT_GE(save.Coin, progress.coins) << when << ": coins were lost";
    EXPECT_GE(save.GamePlayCounter, progress.gamesStarted) << when << ": the games counter went back";
    EXPECT_GE(save.HighScore, progress.bestScore) << when << ": the best score went back";
    progress = {save.Coin, save.GamePlayCounter, save.HighScore};
}

TEST(SaveKillTest, KillsDuringPlayNeverLeaveAHalfSaveOrLoseProgress) {
    if (!std::filesystem::exists(testsupport::GameExecutable())) {
        GTEST_SKIP() << "the game executable is not built";
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "bolt-brawl-kill-XXXXXX").string();
    const std::filesystem::path folder = ::mkdtemp(pattern.data());
    const std::filesystem::path data = folder / "data";
    std::filesystem::create_directories(data);
    const int kills = Setting("BOLT_BRAWL_KILLS", 40);
    std::mt19937 random(static_cast<std::uint32_t>(Setting("BOLT_BRAWL_KILL_SEED", 1)));
    // Start-up in the sanitizer build takes well under this; a loaded machine may be slow.
    constexpr std::chrono::seconds kFirstSaveLimit{60};

    Progress progress;
    bool everSaved = false;
    std::set<std::string> leftBehind;
    int killsDuringSave = 0;
    int temporariesLeft = 0;
    const auto started = Clock::now();
    int rounds = 0;
    for (int round = 0; round < kills; ++round, ++rounds) {
        const std::string when = "kill " + std::to_string(round + 1);
        SaveWatch watch(data);
        ASSERT_TRUE(watch.Ready());
        RunningGame game({"--headless", "--autoplay", "--seed", std::to_string(round + 1), "--frames",
                          "100000000", "--data-dir", data.string()},
                         folder / "output.txt");
        ASSERT_TRUE(game.Started());
        const bool duringSave = round % 2 == 1;
        const int savesFirst = duringSave ? std::uniform_int_distribution<int>(1, 3)(random) : 1;
        ASSERT_TRUE(watch.WaitForSaves(savesFirst, kFirstSaveLimit))
            << when << ": the game made no save in time:\n"
            << game.Output();
        if (duringSave) {
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::uniform_int_distribution<int>(0, 1000)(random)));
        } else {
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 400)(random)));
        }
        const std::string output = game.Output();
        ASSERT_TRUE(game.Kill()) << when << ": the game ended before the kill:\n" << output;

        const Folder after = Look(data);
        EXPECT_TRUE(after.keptAside.empty()) << when << ": a save was kept aside as unreadable:\n" << output;
        // Only a kill during the very first save may leave no file at all.
        if (after.saveExists) {
            ExpectWholeSave(data / kSaveName, progress, when);
            everSaved = true;
        } else {
            EXPECT_FALSE(everSaved) << when << ": the save file went missing";
        }
        // This run saved, so it had loaded the save and cleared what the last kill left.
        for (const std::string& name : leftBehind) {
            EXPECT_FALSE(after.temporaries.count(name) > 0 && watch.Saves() > 0)
                << when << ": " << name << " outlived the next start";
        }
        int madeByThisKill = 0;
        for (const std::string& name : after.temporaries) {
            madeByThisKill += leftBehind.count(name) > 0 ? 0 : 1;
        }
        killsDuringSave += madeByThisKill > 0 ? 1 : 0;
        temporariesLeft += madeByThisKill;
        leftBehind = after.temporaries;
    }

    // One run to its end: it tidies up and carries on from the last save.
    const testsupport::GameRun last = testsupport::RunGame(
        {"--headless", "--autoplay", "--seed", "999", "--frames", "1200", "--data-dir", data.string()},
        folder / "last.txt");
    EXPECT_EQ(last.exitCode, 0) << last.output;
    EXPECT_EQ(last.output.find("[error]"), std::string::npos) << last.output;
    const Folder end = Look(data);
    EXPECT_TRUE(end.temporaries.empty()) << *end.temporaries.begin() << " outlived a whole run";
    EXPECT_TRUE(end.keptAside.empty());
    ExpectWholeSave(data / kSaveName, progress, "the run after the kills");

    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::printf("[ figures  ] %d kills in %.1f s, %d of them while a save was being written (%d temporary "
                "files left by kills); last save: %d coins, %d games\n",
                rounds, seconds, killsDuringSave, temporariesLeft, progress.coins, progress.gamesStarted);
    if (!HasFailure()) {
        std::filesystem::remove_all(folder);
    }
}

} // namespace
