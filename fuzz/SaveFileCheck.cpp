/*
 * Runs the save controller twice over one scratch folder: first on the given text, then on what
 * that first run saved. The engine is reset before the folder is emptied and the file written, and
 * the controller is created last, so nothing from an earlier input takes part. A hand-edited file
 * ends the check early, since no save follows it.
 */
#include "SaveFileCheck.h"

#include "FuzzSupport.h"

#include "save/SaveFile.h"
#include "save/SaveGameController.h"

#include "engine/Core.h"

namespace fuzz {

namespace {

using game::SaveFile;
using game::SaveGameController;

SaveGameController* Launch() {
    return engine::SceneObject::Create("Save Game")->AddComponent<SaveGameController>();
}

} // namespace

void CheckSaveFile(std::string_view fileText) {
    PrepareEngine();
    const std::filesystem::path& folder = ScratchFolder("save");
    engine::Engine::Reset();
    engine::Application::SetPersistentDataPath(folder);
    EmptyFolder(folder);
    const std::filesystem::path file = folder / "GameData.dat";
    WriteFile(file, fileText);

    SaveGameController* save = Launch();
    if (SaveGameController::Instance() != save) {
        Fail("the first save controller did not become the instance");
    }
    if (save->Hacked()) {
        if (save->SaveGame() != SaveGameController::SaveResult::SkippedHacked) {
            Fail("a save went ahead over a file edited by hand");
        }
        if (ReadFile(file) != fileText) {
            Fail("the file edited by hand changed on the disk");
        }
        return;
    }
    // SaveGame only queues the write, so WaitForSaves has to return before the file is read back.
    if (save->SaveGame() != SaveGameController::SaveResult::Queued || !save->WaitForSaves()) {
        Fail("a save into a writable folder failed");
    }
    const std::string written = ReadFile(file);
    // Kept as text, so the comparison after the reset needs nothing from the first controller.
    const std::string inMemory = SaveFile::ToText(save->SaveGameData());
    if (written != inMemory) {
        Fail("the file holds other text than the record it was written from");
    }

    // The next run over what this one wrote.
    engine::Engine::Reset();
    SaveGameController* next = Launch();
    if (next->Hacked()) {
        Fail("the game's own save counts as edited by hand:\n" + written);
    }
    if (SaveFile::ToText(next->SaveGameData()) != inMemory) {
        Fail("a save does not load back as it was written:\n" + written + "\nloaded back as:\n" +
             SaveFile::ToText(next->SaveGameData()));
    }
    engine::Engine::Reset();
}

} // namespace fuzz
