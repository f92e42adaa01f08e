/*
 * Loads the save record at creation, keeps it in memory and turns it into digest-stamped text that
 * SaveWriter puts on the disk. LoadGame parses the file, or goes through ReplaceUnreadableFile and
 * EraseGame, which save a fresh record and call LoadGame once more to read it back. SaveGame
 * returns before the disk is touched, so write errors surface later through ReportWriter, polled
 * in OnFrame or waited for. Loading waits for the writer before it looks at the file.
 */
#include "SaveGameController.h"

#include "SaveFile.h"
#include "SaveWriter.h"
#include "common/SingleInstance.h"

#include "diagnostics/Debug.h"

#include "engine/Application.h"
#include "engine/Reflect.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace game {

namespace {

constexpr const char* kFileName = "GameData.dat";
constexpr const char* kUnreadablePrefix = "GameData.dat.unreadable";

// A name for a new copy that sorts after every older one: the time in UTC,
// with a count after it when the clock has not moved on since the last copy.
std::filesystem::path NewUnreadableCopyPath(const std::vector<std::filesystem::path>& copies) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string last = copies.empty() ? std::string() : copies.back().filename().string();
    // The larger of the new stamp and the last name is the base, so a clock that was set back
    // still gives a name that sorts last. If the last copy ends in 120000 and the clock is still
    // on that second, the result ends in 120000-002.
    const std::string stem = std::max(std::string(kUnreadablePrefix) + "-" + stamp, last);
    const std::filesystem::path folder = engine::Application::PersistentDataPath();
    std::string name = stem;
    std::error_code error;
    for (int count = 2;
         name <= last || std::filesystem::exists(std::filesystem::symlink_status(folder / name, error));
         ++count) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "-%03d", count);
        name = stem + suffix;
    }
    return folder / name;
}

} // namespace

void SaveGameController::Describe(engine::TypeBuilder<SaveGameController>&) {}
ENGINE_DEFINE_TYPE(SaveGameController)

std::filesystem::path SaveGameController::FilePath() {
    return engine::Application::PersistentDataPath() / kFileName;
}

std::vector<std::filesystem::path> SaveGameController::UnreadableCopies() {
    std::vector<std::filesystem::path> copies;
    std::error_code error;
    // If the folder cannot be opened, the error overload gives an end iterator and the list comes
    // back empty.
    for (const auto& entry :
         std::filesystem::directory_iterator(engine::Application::PersistentDataPath(), error)) {
        if (entry.path().filename().string().rfind(kUnreadablePrefix, 0) == 0) {
            copies.push_back(entry.path());
        }
    }
    // The names sort by time (the copy of older games, without a time, first).
    std::sort(copies.begin(), copies.end());
    return copies;
}

void SaveGameController::OnCreated() {
    // A second controller leaves here without loading, so it neither reads nor replaces the file.
    if (!ClaimSingleInstance(_instance, *this)) {
        return;
    }
    LoadGame();
}

void SaveGameController::OnFrame() {
    // Taking the status clears the news flag, so a controller that is not the instance must not
    // take it: the real one would then miss a failure.
    if (SaveWriter::Shared().HasNews() && _instance.Get() == this) {
        ReportWriter(false);
    }
}

void SaveGameController::OnDestroyed() {
    // Quitting, a reset or the scene's end: what was saved reaches the disk first.
    if (_instance.Get() == this || _instance.Get() == nullptr) {
        ReportWriter(true);
    }
}

bool SaveGameController::ReportWriter(bool wait) {
    const SaveWriter::Status status =
        wait ? SaveWriter::Shared().WaitUntilWritten() : SaveWriter::Shared().TakeStatus();
    // Logs on a change of state only: three failed writes and then a good one give one error and
    // one "saved again" message.
    if (status.failed && !_failureLogged) {
        Debug::LogError("SaveGameController: cannot save the game (" + status.error + ")");
        _failureLogged = true;
    } else if (!status.failed && _failureLogged) {
        Debug::Log("SaveGameController: the game is saved again");
        _failureLogged = false;
    }
    return !status.failed;
}

void SaveGameController::SaveAfterChange() {
    // SaveResult is nodiscard, so the cast is needed to drop it. A failed disk write is still
    // reported by a later OnFrame.
    static_cast<void>(SaveGame());
}

bool SaveGameController::WaitForSaves() {
    return ReportWriter(true);
}

SaveGameController::SaveResult SaveGameController::SaveGame() {
    // Comes before the version and digest are touched, so a record from a changed file keeps those
    // it was loaded with.
    if (_hacked) {
        return SaveResult::SkippedHacked;
    }
    if (_filePath.empty()) {
        _filePath = FilePath().string();
    }
    _saveGameData.Version = engine::Application::Version();
    // Nothing that would not load back as it is is ever written.
    SaveFile::Mend(_saveGameData);
    // The digest covers the text up to the key HashOfContents, which does not
    // depend on the digest held: one text serves, with the new digest put in.
    SaveFile::WriteText(_saveGameData, _text);
    const SaveFile::DigestText digest = SaveFile::DigestOf(_text);
    _saveGameData.HashOfContents.assign(digest.data(), digest.size());
    // The pair is the position and length of the digest held in the text. The record got the same
    // digest just above, so memory and file agree.
    if (const auto value = SaveFile::DigestValueAt(_text)) {
        _text.replace(value->first, value->second, digest.data(), digest.size());
    }
    // Measured on the final text, after the new digest is in. Failed means only this case; a disk
    // error comes after Queued has been returned.
    if (_text.size() > SaveFile::kMaxBytes) {
        Debug::LogError("SaveGameController: the save is larger than a save can be (" +
                        std::to_string(_text.size()) + " bytes); not written");
        return SaveResult::Failed;
    }
    // Submit swaps buffers, so from here on _text holds an older text or nothing, not the save
    // just made.
    SaveWriter::Shared().Submit(_filePath, _text);
    return SaveResult::Queued;
}

void SaveGameController::LoadGame() {
    // Reading sees the newest save.
    ReportWriter(true);
    const std::filesystem::path path = FilePath();
    _filePath = path.string();
    // The wait above has left the writer idle, so no write is under way while temporaries are
    // removed.
    SaveFile::RemoveStaleTemporaries(path);
    std::error_code existsError;
    if (!std::filesystem::exists(path, existsError)) {
        // LoadGame and EraseGame call each other; this flag stops them after one round when the
        // file just written is missing.
        if (_readingBackErasedFile) {
            Debug::LogError("SaveGameController: the new save file " + path.string() +
                            " cannot be found after writing it; playing on with a fresh save");
            _saveGameData = {};
            return;
        }
        EraseGame();
        return;
    }
    _saveGameData = {};
    std::string readError;
    const std::optional<std::string> text = SaveFile::Read(path, &readError);
    if (!text) {
        ReplaceUnreadableFile(readError);
        return;
    }
    // Taken from the text as read, then compared with the digest that the same text carries once
    // it is parsed.
    const std::string digest = SaveFile::Digest(*text);
    try {
        // If parsing throws, the assignment does not happen and the record stays the fresh one set
        // above.
        _saveGameData = SaveFile::FromText(*text);
    } catch (const SaveFile::FormatError& e) {
        ReplaceUnreadableFile(e.what());
        return;
    }
    if (digest != _saveGameData.HashOfContents) {
        _hacked = true;
    }
    if (_saveGameData.Version == engine::Application::Version()) {
        return;
    }
    // Another version may ask its privacy questions differently: ask again. The
    // next save stores this version.
    _saveGameData.AgeRangeType = 0;
    _saveGameData.CCPAComplianceEnabled = false;
    _saveGameData.UIRateGameEnabled = true;
}

void SaveGameController::KeepUnreadableCopy(const std::string& reason) {
    const std::filesystem::path path = FilePath();
    // The name is chosen from the copies already there, so the new one sorts last and counts as
    // the newest when old ones are removed below.
    const std::filesystem::path copy = NewUnreadableCopyPath(UnreadableCopies());
    std::error_code error;
    std::filesystem::rename(path, copy, error);
    if (error) {
        Debug::LogWarning("SaveGameController: the save file " + path.string() + " cannot be read (" +
                          reason + ") nor kept aside (" + error.message() + ")");
        return;
    }
    Debug::LogWarning("SaveGameController: the save file " + path.string() + " cannot be read (" + reason +
                      "); kept as " + copy.filename().string() + " and starting a new save");
    // The first copy and the newest ones stay; the ones in between make room.
    std::vector<std::filesystem::path> copies = UnreadableCopies();
    // With copies A, B, C and D and a limit of three, B goes and A, C and D stay. The list shrinks
    // even when a removal fails, so the loop ends.
    while (copies.size() > kKeptUnreadableCopies) {
        std::filesystem::remove(copies[1], error);
        copies.erase(copies.begin() + 1);
    }
}

void SaveGameController::ReplaceUnreadableFile(const std::string& reason) {
    _saveGameData = {};
    // Moves the bad file away before EraseGame writes to the same path.
    KeepUnreadableCopy(reason);
    if (_readingBackErasedFile) {
        Debug::LogError(
            "SaveGameController: the new save file cannot be read back; playing on with a fresh save");
        return;
    }
    EraseGame();
}

void SaveGameController::EraseGame() {
    _saveGameData = {};
    // A save that was too large was never queued, so the wait is skipped for it.
    if (SaveGame() == SaveResult::Failed || !WaitForSaves()) {
        Debug::LogError(
            "SaveGameController: cannot write a new save file; playing on with a fresh save that is "
            "written at the next save");
        return;
    }
    _readingBackErasedFile = true;
    // Runs the new file through the normal load, which shows that it can be read back and not just
    // that it was written.
    LoadGame();
    _readingBackErasedFile = false;
}

} // namespace game
