#include "DataChecks.h"

#include "flow/GameController.h"
#include "flow/GameControllerChecks.h"

#include "engine/Assets.h"
#include "engine/Core.h"

#include <iterator>
#include <vector>

namespace app {

namespace {

// Runs `check` for every component of type T under `root`.
template <class T, game::DataProblems (*Check)(const T&, const std::string&)>
game::DataProblems EachComponent(const engine::SceneObject& root, const std::string& file) {
    std::vector<T*> found;
    root.GetComponentsInChildren(found, engine::IncludeInactive::Yes);
    game::DataProblems problems;
    for (const T* component : found) {
        game::DataProblems more = Check(*component, file);
        problems.insert(problems.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    return problems;
}

constexpr ObjectCheck kObjectChecks[] = {
    {"store pages and reward", &EachComponent<game::GameController, &game::CheckGameController>},
};

// Configuration assets get their rows as their checks land; the list keeps
// its shape meanwhile.
constexpr AssetCheck kAssetChecks[] = {
    {"no asset checks yet", [](const engine::Asset&) { return game::DataProblems{}; }},
};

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
    const std::string file = "scenes/" + scene.Name() + ".json";
    game::DataProblems problems;
    // The scene's controllers have moved to the scene kept across loads by
    // now, so every loaded root is looked at.
    for (const engine::Transform* transform : engine::FindAll<engine::Transform>(engine::IncludeInactive::Yes)) {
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
        for (const game::DataProblem& problem : problems) {
            engine::Log::Error(problem.Text());
        }
        engine::Engine::Fail("the data of scene '" + scene.Name() + "' has " + std::to_string(problems.size()) +
                             " problem(s); bolt-brawl-editor validate lists them");
    });
}

} // namespace app
