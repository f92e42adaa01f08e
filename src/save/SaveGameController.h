#pragma once
// Owns the one save record and its file, "GameData.dat" in the persistent data
// folder. Loads it when created; other code changes SaveGameData() in place and
// calls SaveGame().
//
// A file whose digest does not match its text was changed by hand: it is used
// all the same, Hacked() turns true and nothing is written for the rest of the
// run. A file from another version of the game keeps everything but the
// privacy answers, which are asked again. A missing file is replaced by a fresh
// record; an unreadable one too (or one larger than a save can be), after it
// has been kept beside as "GameData.dat.unreadable-<time>". Of those copies the
// first and the two newest stay: the first most likely holds the progress that
// was lost, the newest show what keeps going wrong.
//
// Saves are written by SaveWriter on its own thread; loading, erasing and the
// controller's end wait for it, so every read sees the newest save.

#include "SaveGameData.h"

#include "engine/Component.h"

#include <filesystem>
#include <string>
#include <vector>

namespace game {

class SaveGameController : public engine::Component {
    ENGINE_TYPE(SaveGameController, engine::Component)
public:
    // Queued: handed to the writer (WaitForSaves tells how it went). Failed:
    // the record's text is larger than a save can be and was not written.
    enum class [[nodiscard]] SaveResult { Queued, SkippedHacked, Failed };

    static SaveGameController* Instance() { return _instance.Get(); }

    bool Hacked() const { return _hacked; }
    game::SaveGameData& SaveGameData() { return _saveGameData; }
    const game::SaveGameData& SaveGameData() const { return _saveGameData; }

    // Stamps the version and the digest and hands the text to the writer. The
    // first of a run of failed writes is logged; the previous file stays as it was.
    SaveResult SaveGame();
    // For the saves that follow a change of the record (coins, options,
    // scores, the privacy answer): a failed write is logged and the record
    // stays in memory for the next save, so these callers carry on.
    void SaveAfterChange();
    // Waits until every save handed to the writer is on the disk; false when
    // the last one failed.
    [[nodiscard]] bool WaitForSaves();
    void LoadGame();
    // A fresh record, written and read back once. When it cannot be written the
    // game goes on with the fresh record in memory (logged as an error).
    void EraseGame();

    static std::filesystem::path FilePath();
    // The copies of unreadable files kept beside the save, oldest first.
    static std::vector<std::filesystem::path> UnreadableCopies();
    static constexpr std::size_t kKeptUnreadableCopies = 3;

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void ReplaceUnreadableFile(const std::string& reason);
    void KeepUnreadableCopy(const std::string& reason);
    bool ReportWriter(bool wait);

    static inline engine::Ref<SaveGameController> _instance;

    bool _hacked = false;
    game::SaveGameData _saveGameData;
    // Set while EraseGame reads back what it wrote, so a file that fails again
    // cannot start another erase.
    bool _readingBackErasedFile = false;
    // The text of the last save (its buffer is reused) and the file it goes to.
    std::string _text;
    std::string _filePath;
    // A failure is logged once, until a save goes through again.
    bool _failureLogged = false;
};

} // namespace game
