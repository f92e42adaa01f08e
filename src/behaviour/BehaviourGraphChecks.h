#pragma once
// Checks of behaviour data, each callable on its own and answering every
// problem found (file, object path, field, what is wrong). A graph is
// checked as its data asset loads and a problem stops the game at start;
// designer tools call the same functions.

#include "common/DataProblem.h"

#include <string>

namespace engine {
class SceneObject;
}

namespace game {

class EntityBehaviourData;
class EntityBehaviourStateMachine;

// A graph on its own: nodes with unique GUIDs, a starting node, links that
// the node kinds take and that lead to nodes of the graph, the links a kind
// cannot do without, and settings within their ranges. `field` names the
// graph in `file` ("_entityBehaviourStateMachine").
DataProblems CheckBehaviourGraph(const EntityBehaviourStateMachine& graph, const std::string& file,
                                 const std::string& field);

// A behaviour asset: its graph and its movement settings.
DataProblems CheckEntityBehaviourData(const EntityBehaviourData& data);

// The entities under `root` (a template): each behaviour's named actions are
// operations of its action receiver. `file` names the template.
DataProblems CheckEntityBehaviours(const engine::SceneObject& root, const std::string& file);

} // namespace game
