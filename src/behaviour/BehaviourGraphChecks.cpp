/*
 * Checks behaviour graphs and the entities that run them, collecting problems in a list without
 * changing what it checks. CheckEntityBehaviourData takes a data asset, passes its graph to
 * CheckBehaviourGraph, which looks at each node through CheckNode, and then checks the turn rate.
 * CheckEntityBehaviours is a separate entry for scene objects: it compares the actions a graph
 * fires with the operations its receiver offers.
 */
#include "BehaviourGraphChecks.h"

#include "EntityBehaviour.h"
#include "EntityBehaviourData.h"
#include "EntityBehaviourStateMachine.h"
#include "StartingState.h"

#include "services/PooledObject.h"

#include "engine/Reflect.h"
#include "engine/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

std::string Index(std::size_t index) { return "[" + std::to_string(index) + "]"; }

std::string KeyName(NodeTransitionType key) { return engine::EnumName(key); }

// The field argument is the path of the node, such as _entityBehaviourStateMachine.Nodes[2].
// Problems extend it, so a wrong key in the node's second link is reported at that path followed
// by .ChildDictionary[1].key.
void CheckNode(DataProblems& problems, const EntityBehaviourStateMachine& graph, const StateNode& node,
               const std::string& file, const std::string& field) {
    const auto add = [&](const std::string& at, const std::string& problem) {
        // The object path stays empty, since a graph problem belongs to a data file and not to a
        // scene object.
        problems.push_back({file, "", at, problem});
    };
    const std::string kind = node.KindName();
    for (std::size_t i = 0; i < node.ChildDictionary.size(); ++i) {
        const NodeLink& link = node.ChildDictionary[i];
        const std::string at = field + ".ChildDictionary" + Index(i);
        if (!node.UsesLink(link.Key)) {
            add(at + ".key", kind + " has no " + KeyName(link.Key) + " link");
        }
        // Looks only at earlier links, so each repeated pair is reported once, at the later link.
        // Three links with one key give three problems: one at the second link and two at the
        // third.
        for (std::size_t k = 0; k < i; ++k) {
            if (node.ChildDictionary[k].Key == link.Key) {
                add(at + ".key", "repeats the " + KeyName(link.Key) + " link");
            }
        }
        // An empty target is not reported here; only a target that is named must exist in the
        // graph.
        if (!link.Target.empty() && graph.GetStateByGUID(link.Target) == nullptr) {
            add(at + ".value", "leads to '" + link.Target + "', which is not a node of this graph");
        }
    }
    for (NodeTransitionType key : node.RequiredLinks()) {
        if (node.Link(key) == nullptr) {
            add(field + ".ChildDictionary", kind + " needs its " + KeyName(key) + " link");
        }
    }
    StateNode::SettingProblems settings;
    node.CheckSettings(settings);
    // CheckSettings gives only the setting's name, so the node's path is put in front.
    for (const auto& [setting, problem] : settings) {
        add(field + "." + setting, problem);
    }
}

} // namespace

DataProblems CheckBehaviourGraph(const EntityBehaviourStateMachine& graph, const std::string& file,
                                 const std::string& field) {
    DataProblems problems;
    // Returns at once, because an empty graph would otherwise also be reported for its missing
    // start.
    if (graph.Nodes.empty()) {
        problems.push_back({file, "", field + ".Nodes", "a graph needs nodes"});
        return problems;
    }
    bool starts = false;
    for (std::size_t i = 0; i < graph.Nodes.size(); ++i) {
        const StateNode& node = *graph.Nodes[i];
        const std::string at = field + ".Nodes" + Index(i);
        // Kinds derived from StartingState count too, and once one is found the answer stays true.
        starts = starts || dynamic_cast<const StartingState*>(&node) != nullptr;
        if (node.GUID.empty()) {
            problems.push_back({file, "", at + ".GUID", "every node needs a GUID"});
        }
        for (std::size_t k = 0; k < i; ++k) {
            // Empty GUIDs were reported just above, so they are not also reported as repeats of
            // one another.
            if (!node.GUID.empty() && graph.Nodes[k]->GUID == node.GUID) {
                problems.push_back({file, "", at + ".GUID", "repeats the GUID '" + node.GUID + "' of node " +
                                                                std::to_string(k)});
            }
        }
        CheckNode(problems, graph, node, file, at);
    }
    if (!starts) {
        problems.push_back({file, "", field + ".Nodes", "a graph needs a StartingState to begin at"});
    }
    return problems;
}

DataProblems CheckEntityBehaviourData(const EntityBehaviourData& data) {
    DataProblems problems = CheckBehaviourGraph(data.EntityBehaviourStateMachine(), data.Path(),
                                                "_entityBehaviourStateMachine");
    const float turnRate = data.TurnRateInDegreesPerSecond;
    // Written as a negated range so that NaN, which fails both comparisons, is reported too. The
    // limits 0 and 360 themselves pass.
    if (!(turnRate >= 0.0f && turnRate <= 360.0f)) {
        problems.push_back({data.Path(), "", "TurnRateInDegreesPerSecond", "must lie from 0 to 360"});
    }
    return problems;
}

namespace {

void CheckEntity(DataProblems& problems, const engine::SceneObject& object, const std::string& file) {
    const EntityBehaviour* behaviour = object.GetComponent<EntityBehaviour>();
    const EntityBehaviourData* data = behaviour != nullptr ? behaviour->Data() : nullptr;
    // Without a behaviour or its data there are no actions to match. The children are still
    // visited by CheckEntityBehaviours.
    if (data == nullptr) {
        return;
    }
    const PooledObject* receiver = behaviour->EntityActionReceiver.Get();
    // BasicState adds views of its own strings, not copies, so the graph must stay alive and
    // unchanged while this list is in use.
    std::vector<std::string_view> actions;
    for (const auto& node : data->EntityBehaviourStateMachine().Nodes) {
        node->CollectActions(actions);
    }
    for (std::string_view action : actions) {
        // An empty name is an action left unset, which needs no receiver.
        if (action.empty()) {
            continue;
        }
        if (receiver == nullptr) {
            problems.push_back({file, object.Path(), "EntityActionReceiver",
                                "the graph " + data->Path() + " fires '" + std::string(action) +
                                    "' and nothing receives it"});
        } else if (receiver->Type().FindOperation(action) == nullptr) {
            problems.push_back({file, object.Path(), "EntityActionReceiver",
                                receiver->Type().Name() + " has no operation '" + std::string(action) +
                                    "' that the graph " + data->Path() + " fires"});
        }
    }
}

} // namespace

// Goes depth first: the object's own problems come before those of its children, and each child's
// whole subtree is finished before the next child.
DataProblems CheckEntityBehaviours(const engine::SceneObject& root, const std::string& file) {
    DataProblems problems;
    CheckEntity(problems, root, file);
    for (const engine::Transform* child : root.GetTransform().Children()) {
        const DataProblems inner = CheckEntityBehaviours(child->Object(), file);
        problems.insert(problems.end(), inner.begin(), inner.end());
    }
    return problems;
}

} // namespace game
