#pragma once
// Owns the one save record and its file, "GameData.dat" in the persistent data
// folder. Loads it when created; other code changes SaveGameData() in place and
// calls SaveGame().
//
// A file whose digest does not match its text was changed by hand: it is used
// all the same, Hacked() turns true and nothing is written for the rest of the
// run. A file from another version of the game keeps everything but the
// privacy answers, which are asked again. A missing file is replaced by a fresh
// record; an unreadable one too, after it has been kept beside as
// "GameData.dat.unreadable" (one copy, replaced the next time).

#include "SaveGameData.h"

#include "engine/Component.h"

#include <filesystem>

namespace game {

class SaveGameController : public engine::Component {
    ENGINE_TYPE(SaveGameController, engine::Component)
public:
    enum class [[nodiscard]] SaveResult { Written, SkippedHacked, Failed };

    static SaveGameController* Instance() { return _instance.Get(); }

    bool Hacked() const { return _hacked; }
    game::SaveGameData& SaveGameData() { return _saveGameData; }
    const game::SaveGameData& SaveGameData() const { return _saveGameData; }

    // Stamps the version, the digest and writes the file in one step. A failed
    // write is logged and leaves the previous file as it was.
    SaveResult SaveGame();
    // For the saves that follow a change of the record (coins, options,
    // scores, the privacy answer): a failed write is logged by SaveGame and the
    // record stays in memory for the next save, so these callers carry on.
    void SaveAfterChange();
    void LoadGame();
    // A fresh record, written and read back once. When it cannot be written the
    // game goes on with the fresh record in memory (logged as an error).
    void EraseGame();

    static std::filesystem::path FilePath();
    static std::filesystem::path UnreadableCopyPath();

protected:
    void OnCreated() override;

private:
    void ReplaceUnreadableFile(const std::string& reason);

    static inline engine::Ref<SaveGameController> _instance;

    bool _hacked = false;
    game::SaveGameData _saveGameData;
    // Set while EraseGame reads back what it wrote, so a file that fails again
    // cannot start another erase.
    bool _readingBackErasedFile = false;
};

} // namespace game
