/*
 * Gathers the problems in the designer data into flat lists by running the rows of two constant
 * tables, one for object trees and one for single assets. Each row holds a plain function pointer,
 * and small templates adapt a check written for one component or asset type to that common
 * signature. A scene check walks the loaded roots, hands each to the object rows and joins their
 * answers. The load hook at the end logs what a scene check answers and then fails the run.
 */
#include "DataChecks.h"

#include "ads/AdController.h"
#include "ads/AdSettingsChecks.h"
#include "behaviour/BehaviourGraphChecks.h"
#include "behaviour/EntityBehaviourData.h"
#include "flow/GameController.h"
#include "flow/GameControllerChecks.h"
#include "flow/ShopConfiguration.h"
#include "spawning/PatternAsset.h"
#include "spawning/SpawnController.h"
#include "spawning/SpawnDataChecks.h"
#include "spawning/SpawnEditorChecks.h"
#include "ui/UITutorial.h"

#include "engine/Assets.h"
#include "engine/Core.h"
#include "engine/DataError.h"

#include <iterator>
#include <vector>

namespace app {

namespace {

// Runs `check` for every component of type T under `root`.
template <class T, game::DataProblems (*Check)(const T&, const std::string&)>
game::DataProblems EachComponent(const engine::SceneObject& root, const std::string& file) {
    std::vector<T*> found;
    // Switched off objects are searched too, so a mistake on an object that is only switched on
    // later still shows at load.
    root.GetComponentsInChildren(found, engine::IncludeInactive::Yes);
    game::DataProblems problems;
    for (const T* component : found) {
        // Check is a template argument, so each instantiation is its own plain function and its
        // address fits in a table row with no captured state.
        game::DataProblems more = Check(*component, file);
        problems.insert(problems.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    return problems;
}

// Checks that answer data errors, as problems.
game::DataProblems FromDataErrors(const std::vector<engine::DataError>& errors) {
    game::DataProblems problems;
    for (const engine::DataError& error : errors) {
        // The message without the "file: object: field: " its parts make.
        const std::string prefix = engine::DataError(error.File(), error.ObjectPath(), error.Field(), "").what();
        // With the prefix "a.json: Root: speed: ", the text "a.json: Root: speed: too low" leaves
        // "too low". A text that does not begin with the prefix is kept whole, so no message is
        // cut in the wrong place.
        const std::string text = error.what();
        problems.push_back({error.File(), error.ObjectPath(), error.Field(),
                            text.starts_with(prefix) ? text.substr(prefix.size()) : text});
    }
    return problems;
}

game::DataProblems CheckSpawner(const game::SpawnController& spawner, const std::string& file) {
    game::DataProblems problems = game::CheckSpawnController(spawner, game::SpawnController::CurrentPatternAsset(),
                                                             game::SpawnController::CurrentEntityAsset());
    game::DataProblems numbering = game::CheckDifficultyNumbering(spawner, file);
    problems.insert(problems.end(), numbering.begin(), numbering.end());
    // The pattern file the game plays, checked here too so the game makes the check at load.
    if (const game::PatternAsset* patterns = game::SpawnController::CurrentPatternAsset()) {
        // The pattern asset can be null, so it is dereferenced only inside this test, while the
        // check at the top takes the pointers as they are.
        game::DataProblems hidden = game::CheckHiddenPatternFeatures(*patterns);
        problems.insert(problems.end(), hidden.begin(), hidden.end());
    }
    return problems;
}

game::DataProblems CheckTutorial(const game::UITutorial& tutorial, const std::string& file) {
    return FromDataErrors(game::UITutorial::Validate(tutorial, file));
}

// The ad server settings are one file the ad layer reads; checked where an ad layer runs.
game::DataProblems CheckAdLayer(const game::AdController&, const std::string&) {
    // The answer depends on the settings file alone: the component only decides whether the check
    // runs, so a root without an ad layer never loads the settings here.
    return game::CheckAdSettings(game::AdSettings::Load(), game::kAdSettingsFile);
}

game::DataProblems CheckBehaviours(const engine::SceneObject& root, const std::string& file) {
    return game::CheckEntityBehaviours(root, file);
}

// The rows run from top to bottom, which sets the order of the problems listed for one root.
// CheckBehaviours takes the whole root and so needs no EachComponent around it.
constexpr ObjectCheck kObjectChecks[] = {
    {"store pages and reward", &EachComponent<game::GameController, &game::CheckGameController>},
    {"spawn points, areas, patterns and difficulty", &EachComponent<game::SpawnController, &CheckSpawner>},
    {"behaviours' named actions", &CheckBehaviours},
    {"tutorial pages", &EachComponent<game::UITutorial, &CheckTutorial>},
    {"ad server settings", &EachComponent<game::AdController, &CheckAdLayer>},
};

// Runs `check` when the asset is a T.
template <class T, game::DataProblems (*Check)(const T&)>
game::DataProblems IfAsset(const engine::Asset& asset) {
    // static_cast makes no check at run time, so the type must be tested first. An asset of
    // another type answers an empty list, which lets CheckAsset offer any asset to every row.
    if (!asset.Type().IsA(T::StaticType())) {
        return {};
    }
    return Check(static_cast<const T&>(asset));
}

game::DataProblems CheckShop(const game::ShopConfiguration& shop) {
    return FromDataErrors(game::ShopConfiguration::Validate(shop));
}

game::DataProblems CheckPatterns(const game::PatternAsset& patterns) {
    game::DataProblems problems = game::CheckPatternAsset(patterns);
    game::DataProblems hidden = game::CheckHiddenPatternFeatures(patterns);
    problems.insert(problems.end(), hidden.begin(), hidden.end());
    return problems;
}

constexpr AssetCheck kAssetChecks[] = {
    {"patterns and their numbering", &IfAsset<game::PatternAsset, &CheckPatterns>},
    {"behaviour graphs", &IfAsset<game::EntityBehaviourData, &game::CheckEntityBehaviourData>},
    {"shop items", &IfAsset<game::ShopConfiguration, &CheckShop>},
};

// Taking `more` by value lets a row's temporary answer move in, and its strings then move on into
// `to` without being copied.
void Append(game::DataProblems& to, game::DataProblems more) {
    to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

} // namespace

std::span<const ObjectCheck> ObjectChecks() { return kObjectChecks; }
std::span<const AssetCheck> AssetChecks() { return kAssetChecks; }

game::DataProblems CheckObjects(const engine::SceneObject& root, const std::string& file) {
    game::DataProblems problems;
    for (const ObjectCheck& row : kObjectChecks) {
        Append(problems, row.check(root, file));
    }
    return problems;
}

game::DataProblems CheckScene(const engine::Scene& scene) {
    // Roots kept from earlier loads are reported under this name as well, since one label serves
    // the whole walk.
    const std::string file = "scenes/" + scene.Name() + ".json";
    game::DataProblems problems;
    // The scene's controllers have moved to the scene kept across loads by
    // now, so every loaded root is looked at.
    for (const engine::Transform* transform : engine::FindAll<engine::Transform>(engine::IncludeInactive::Yes)) {
        // The rows search downwards themselves, so only roots are passed; passing children too
        // would list a component again for each of its ancestors.
        if (transform->Parent() == nullptr) {
            Append(problems, CheckObjects(transform->Object(), file));
        }
    }
    return problems;
}

game::DataProblems CheckAsset(const engine::Asset& asset) {
    game::DataProblems problems;
    for (const AssetCheck& row : kAssetChecks) {
        Append(problems, row.check(asset));
    }
    return problems;
}

void CheckScenesAsTheyLoad() {
    engine::SceneManager::OnSceneLoaded([](engine::Scene& scene) {
        const game::DataProblems problems = CheckScene(scene);
        if (problems.empty()) {
            return;
        }
        // All problems are logged before the one failure: three problems give three log lines and
        // then a message that counts 3.
        for (const game::DataProblem& problem : problems) {
            engine::Log::Error(problem.Text());
        }
        engine::Engine::Fail("the data of scene '" + scene.Name() + "' has " + std::to_string(problems.size()) +
                             " problem(s); bolt-brawl-editor validate lists them");
    });
}

} // namespace app
