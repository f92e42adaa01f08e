#pragma once
// Every check of the game's designer data, in one table. The game runs it
// over each scene it loads and refuses to start on a problem (exit code 2);
// bolt-brawl-editor validate runs the same rows over the data folder, so the
// game never depends on the editor having been run. A new check is one
// function and one row (DataChecks.cpp).

#include "common/DataProblem.h"

#include <span>
#include <string>

namespace engine {
class Asset;
class Scene;
class SceneObject;
} // namespace engine

namespace app {

// A check of the components under a root object (a scene root or a template).
struct ObjectCheck {
    const char* name;
    game::DataProblems (*check)(const engine::SceneObject& root, const std::string& file);
};

// A check of a configuration asset on its own; it answers nothing for assets
// of other types.
struct AssetCheck {
    const char* name;
    game::DataProblems (*check)(const engine::Asset& asset);
};

std::span<const ObjectCheck> ObjectChecks();
std::span<const AssetCheck> AssetChecks();

// Every object row over the objects under `root`, switched off ones included.
game::DataProblems CheckObjects(const engine::SceneObject& root, const std::string& file);
// Every loaded root once `scene` has loaded (its own and those kept across
// loads); problems name "scenes/<name>.json".
game::DataProblems CheckScene(const engine::Scene& scene);
// Every asset row over one configuration asset.
game::DataProblems CheckAsset(const engine::Asset& asset);

// From now on each scene the game loads is checked: the problems go to the
// log and the run ends with exit code 2 after the frame.
void CheckScenesAsTheyLoad();

} // namespace app
