#include "SaveGameController.h"

#include "SaveFile.h"
#include "common/SingleInstance.h"

#include "diagnostics/Debug.h"

#include "engine/Application.h"
#include "engine/Reflect.h"

namespace game {

void SaveGameController::Describe(engine::TypeBuilder<SaveGameController>&) {}
ENGINE_DEFINE_TYPE(SaveGameController)

std::filesystem::path SaveGameController::FilePath() {
    return engine::Application::PersistentDataPath() / "GameData.dat";
}

std::filesystem::path SaveGameController::UnreadableCopyPath() {
    return engine::Application::PersistentDataPath() / "GameData.dat.unreadable";
}

void SaveGameController::OnCreated() {
    if (!ClaimSingleInstance(_instance, *this)) {
        return;
    }
    LoadGame();
}

SaveGameController::SaveResult SaveGameController::SaveGame() {
    if (_hacked) {
        return SaveResult::SkippedHacked;
    }
    _saveGameData.Version = engine::Application::Version();
    // Everything before HashOfContents prints the same both times, so the
    // digest of the first text is the digest of the second.
    _saveGameData.HashOfContents = SaveFile::Digest(SaveFile::ToText(_saveGameData));
    const std::string text = SaveFile::ToText(_saveGameData);
    if (const auto error = SaveFile::WriteAtomically(FilePath(), text)) {
        Debug::LogError("SaveGameController: cannot save the game (" + *error + ")");
        return SaveResult::Failed;
    }
    return SaveResult::Written;
}

void SaveGameController::LoadGame() {
    const std::filesystem::path path = FilePath();
    std::error_code existsError;
    if (!std::filesystem::exists(path, existsError)) {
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
    const std::string digest = SaveFile::Digest(*text);
    try {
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

void SaveGameController::ReplaceUnreadableFile(const std::string& reason) {
    _saveGameData = {};
    const std::filesystem::path path = FilePath();
    std::error_code error;
    std::filesystem::rename(path, UnreadableCopyPath(), error);
    if (error) {
        Debug::LogWarning("SaveGameController: the save file " + path.string() + " cannot be read (" +
                          reason + ") nor kept aside (" + error.message() + ")");
    } else {
        Debug::LogWarning("SaveGameController: the save file " + path.string() + " cannot be read (" +
                          reason + "); kept as " + UnreadableCopyPath().filename().string() +
                          " and starting a new save");
    }
    if (_readingBackErasedFile) {
        Debug::LogError(
            "SaveGameController: the new save file cannot be read back; playing on with a fresh save");
        return;
    }
    EraseGame();
}

void SaveGameController::SaveAfterChange() {
    static_cast<void>(SaveGame());
}

void SaveGameController::EraseGame() {
    _saveGameData = {};
    if (SaveGame() == SaveResult::Failed) {
        Debug::LogError(
            "SaveGameController: cannot write a new save file; playing on with a fresh save that is "
            "written at the next save");
        return;
    }
    _readingBackErasedFile = true;
    LoadGame();
    _readingBackErasedFile = false;
}

} // namespace game
