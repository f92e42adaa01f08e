/*
 * Works out what certain fields in the scene and pattern files should hold and corrects the JSON
 * text in place. `FixDataFolder` loads the scenes one at a time and runs every row of `kFixRows`
 * against the loaded components; each row returns mends, and `Apply` compares each with the file's
 * text and edits it where the value differs. One `DataFiles` collects the edits across all scenes,
 * and they are written together after the last one. `RunFix` turns the report into printed lines
 * and an exit code.
 */
#include "FixCommand.h"

#include "DataFiles.h"
#include "DataFolder.h"

#include "flow/GameController.h"
#include "spawning/PatternAsset.h"
#include "spawning/SpawnController.h"
#include "spawning/SpawnEditorChecks.h"

#include "engine/Application.h"
#include "engine/Core.h"
#include "engine/Data.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>

namespace editor {

namespace {

// One value the data should hold: a field of a loaded component (found
// through the scene) or, with `assetFile` set, a member of a data file.
struct DataMend {
    // Empty, like `component` and `field`, in a mend of a data file.
    std::string objectPath;
    std::string component;
    std::string field;
    // JSON text.
    std::string value;
    // Inside the field's value (or the file's root): the object that holds
    // `member`, which then takes the value instead of the field itself.
    std::vector<engine::DataPathStep> inner;
    // Empty when the field as a whole takes the value.
    std::string member;
    // When set, `Apply` goes straight to this file without looking anything up through the scene.
    std::string assetFile;
};

// The store pages a project gets from its folder and its Apple id, and an
// Apple id of at least 0.
std::vector<DataMend> StorePageMends() {
    std::vector<DataMend> mends;
    // The generic form has forward slashes on every platform, so the name is taken from the same
    // kind of path everywhere.
    const std::string project =
        game::GameController::ProjectName(engine::Application::DataPath().generic_string());
    for (const game::GameController* controller :
         engine::FindAll<game::GameController>(engine::IncludeInactive::Yes)) {
        const std::string path = controller->Object().Path();
        const game::GameController::StorePages pages =
            game::GameController::StorePagesFor(project, controller->AppleID());
        // Only a negative id is replaced; 0 stays as it is.
        if (controller->AppleID() < 0) {
            mends.push_back({path, "GameController", "_appleID", JsonInteger(0), {}, "", ""});
        }
        // Pushed even when the page is already right, because `Apply` drops mends that change
        // nothing.
        mends.push_back({path, "GameController", "_androidURL", JsonString(pages.androidURL), {}, "", ""});
        mends.push_back({path, "GameController", "_iOSURL", JsonString(pages.iOSURL), {}, "", ""});
    }
    return mends;
}

// Level and band numbers by their place in the spawner's lists.
std::vector<DataMend> DifficultyMends() {
    std::vector<DataMend> mends;
    for (const game::SpawnController* spawner :
         engine::FindAll<game::SpawnController>(engine::IncludeInactive::Yes)) {
        for (game::SpawnDataReset& reset : game::DifficultyNumberingResets(*spawner)) {
            // The first step of the path is the component's field and the rest lies inside that
            // field's value: a field name followed by index 3 becomes `field` plus an `inner` of
            // just 3. The first step must therefore be a name, as `std::get` throws on an index.
            // The name is copied out before the erase removes it.
            const std::string field = std::get<std::string>(reset.object.front());
            reset.object.erase(reset.object.begin());
            mends.push_back({spawner->Object().Path(), "SpawnController", field, reset.value, std::move(reset.object),
                             reset.member, ""});
        }
    }
    return mends;
}

// Features the pattern file hides go back to their neutral values in every pattern.
std::vector<DataMend> HiddenPatternMends() {
    std::vector<DataMend> mends;
    if (const game::PatternAsset* patterns = game::SpawnController::CurrentPatternAsset()) {
        for (game::SpawnDataReset& reset : game::HiddenPatternFeatureResets(*patterns)) {
            // These paths start at the file's root, so the whole path goes into `inner` and the
            // field stays empty.
            mends.push_back({"", "", "", reset.value, std::move(reset.object), reset.member, patterns->Path()});
        }
    }
    return mends;
}

struct FixRow {
    const char* name;
    // Called while a scene is loaded, since the mends are read from live components.
    std::vector<DataMend> (*mends)();
};

constexpr FixRow kFixRows[] = {
    {"store pages", &StorePageMends},
    {"difficulty numbering", &DifficultyMends},
    {"hidden pattern features", &HiddenPatternMends},
};

// Whether two JSON texts hold the same value.
bool SameValue(std::string_view a, std::string_view b) {
    // Comparing the parsed values' dumps ignores layout: `[1,2]` and `[1, 2]` are the same. A text
    // that does not parse equals nothing, so it gets replaced.
    const auto left = engine::DataDocument::TryParse(a);
    const auto right = engine::DataDocument::TryParse(b);
    const auto* l = std::get_if<engine::DataDocument>(&left);
    const auto* r = std::get_if<engine::DataDocument>(&right);
    return l != nullptr && r != nullptr && l->Dump() == r->Dump();
}

// Makes one mend in the text held by `files` and records the outcome in `report`. A value that is
// already right leaves no trace in either.
void Apply(DataFiles& files, const std::string& sceneFile, const DataMend& mend, FixReport& report) {
    std::string error;
    std::optional<DataFiles::Place> place;
    if (!mend.assetFile.empty()) {
        place = DataFiles::Place{mend.assetFile, {}};
    } else {
        place = files.Locate(sceneFile, mend.objectPath, mend.component, mend.field, error);
    }
    // `error` is filled by whichever lookup failed, the place in the scene or the file itself.
    JsonText* json = place ? files.Get(place->file, error) : nullptr;
    const std::string where = mend.assetFile.empty() ? sceneFile + ": object '" + mend.objectPath + "': field '" +
                                                           mend.field + "'"
                                                     : mend.assetFile;
    if (json == nullptr) {
        report.errors.push_back(where + ": cannot find where it is written: " + error);
        return;
    }
    // The object that takes the value, and the member it goes in.
    std::vector<engine::DataPathStep> object = place->object;
    // With only a field, the value goes to that field of the component's object. With a member
    // too, the path grows by the field and the inner steps: field `f`, inner 3 and member `m`
    // write `m` in entry 3 of `f`.
    std::string member = mend.field;
    if (!mend.member.empty()) {
        if (!mend.field.empty()) {
            object.emplace_back(mend.field);
        }
        object.insert(object.end(), mend.inner.begin(), mend.inner.end());
        member = mend.member;
    }
    std::vector<engine::DataPathStep> fieldPath = object;
    fieldPath.emplace_back(member);
    const std::optional<std::string_view> current = json->ValueText(fieldPath);
    // This check is what lets a second run find nothing to do.
    if (current && SameValue(*current, mend.value)) {
        return;
    }
    // `current` is a view into the text that `SetMember` is about to replace, so it is copied
    // first.
    const std::string before = current ? std::string(*current) : std::string("(not set)");
    if (!json->SetMember(object, member, mend.value)) {
        report.errors.push_back(place->file + ": " + engine::DataPathText(fieldPath) + ": cannot be written");
        return;
    }
    files.MarkChanged(place->file);
    // The report names the field as seen from the component or data file, without the steps that
    // lead to the component inside the scene file.
    std::vector<engine::DataPathStep> named;
    if (!mend.field.empty()) {
        named.emplace_back(mend.field);
    }
    if (!mend.member.empty()) {
        named.insert(named.end(), mend.inner.begin(), mend.inner.end());
        named.emplace_back(member);
    }
    const std::string fieldText = engine::DataPathText(named);
    report.changes.push_back(place->file + ": " + (mend.objectPath.empty() ? "" : "object '" + mend.objectPath + "': ") +
                             "field '" + fieldText + "': " + before + " -> " + mend.value);
}

int RunFix(bool dryRun) {
    const FixReport report = FixDataFolder(dryRun);
    for (const std::string& change : report.changes) {
        std::printf("%s\n", change.c_str());
    }
    for (const std::string& error : report.errors) {
        std::fprintf(stderr, "bolt-brawl-editor: %s\n", error.c_str());
    }
    // With errors the code is 2 when no change was worked out and 1 when some were. Those changes
    // have been printed above, although they may not have been written.
    if (!report.errors.empty()) {
        return report.changes.empty() ? 2 : 1;
    }
    std::printf("%zu change(s)%s\n", report.changes.size(),
                dryRun ? " (not written: --dry-run)" : (report.changes.empty() ? ": the data was right" : ""));
    return 0;
}

} // namespace

FixReport FixDataFolder(bool dryRun) {
    FixReport report;
    DataFiles files;
    for (const std::string& scene : SceneNames()) {
        const std::string sceneFile = "scenes/" + scene + ".json";
        const std::string error = WithScene(scene, [&] {
            for (const FixRow& row : kFixRows) {
                for (const DataMend& mend : row.mends()) {
                    Apply(files, sceneFile, mend, report);
                }
            }
        });
        // A scene that fails does not end the loop, so one run reports the problems of all scenes.
        if (!error.empty()) {
            report.errors.push_back(error);
        }
    }
    // Half a fix is worse than none: nothing is written when anything failed.
    if (!dryRun && report.errors.empty()) {
        if (const std::string error = files.WriteChanged(); !error.empty()) {
            report.errors.push_back(error);
        }
    }
    return report;
}

CommandRun SetUpFixCommand(CLI::App& command) {
    // The flag is filled in during parsing, after this function has returned. The shared pointer
    // captured below keeps the bool alive until then, and the value is read only when the command
    // runs.
    auto dryRun = std::make_shared<bool>(false);
    command.add_flag("--dry-run", *dryRun, "Print the changes without writing them");
    return [dryRun] { return RunFix(*dryRun); };
}

} // namespace editor
