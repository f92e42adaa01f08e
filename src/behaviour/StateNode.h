#pragma once
// A node of a behaviour graph: one small behaviour (wait, follow, wander,
// perform an action …) with its outgoing links, each labelled with the
// transition that takes it. Every entity runs its own copy of its graph, so a
// node's timers and flags belong to one entity.
//
// A node kind fixes the link keys it uses at construction; data fills in the
// targets by the linked nodes' GUIDs, and the graph resolves them to nodes of
// the same graph. A kind derives from NodeKind<Kind, Base> below, which gives
// it the copy operations.

#include "NodeTransitionType.h"

#include "engine/Vector.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
template <class T> class FieldListBuilder;
}

namespace game {

class EntityBehaviour;
class EntityBehaviourData;
class EntityBehaviourStateMachine;
class StateNode;

// One outgoing link of a node.
struct NodeLink {
    NodeTransitionType Key = NodeTransitionType::Default;
    // The GUID of the linked node, as data names it; empty for no link.
    std::string Target;
    // The linked node in the same graph (run time, resolved from Target).
    StateNode* Node = nullptr;

    static void Describe(engine::FieldListBuilder<NodeLink>& fields);
};

class StateNode {
public:
    virtual ~StateNode() = default;

    // The node that the last update chose.
    StateNode* NextState = nullptr;
    // The entity's settings, taken in by the node's start where it needs them.
    const game::EntityBehaviourData* EntityBehaviourData = nullptr;
    std::string Name;
    // The node's identity within its graph; links name their target by it.
    std::string GUID;
    // Where the node sits in the designer's drawing of the graph.
    engine::Vector2 Position;
    // Between the node's start and its stop.
    bool Started = false;
    std::vector<NodeLink> ChildDictionary;

    // The kind's name, as data writes it ("FollowState").
    virtual const char* KindName() const = 0;
    virtual void OnStart(EntityBehaviour& entityBehaviour) = 0;
    virtual void OnStop(EntityBehaviour& entityBehaviour) = 0;
    // One update: this node to stay, another to go there, null when a link
    // that is needed is missing.
    virtual StateNode* OnUpdate(EntityBehaviour& entityBehaviour) = 0;
    // A member-wise copy; its links still lead into the graph copied from.
    virtual std::unique_ptr<StateNode> Clone() const = 0;
    // Takes over every member of `source`, a node of the same kind (links
    // again leading into the source's graph). No allocation for equal sizes.
    virtual void AssignFrom(const StateNode& source) = 0;
    // Points this copy's links into `copy`, by the GUIDs the links of the
    // original node (the one in `original` with this node's GUID) lead to.
    virtual void RelinkNodes(const EntityBehaviourStateMachine& original, EntityBehaviourStateMachine& copy);
    // The link keys of the kind.
    virtual std::span<const NodeTransitionType> LinkKeys() const = 0;
    // Links a node of this kind cannot work without.
    virtual std::span<const NodeTransitionType> RequiredLinks() const { return {}; }
    // The named actions the node may fire, for the data checks.
    virtual void CollectActions(std::vector<std::string_view>& actions) const { (void)actions; }
    // Work done once on a loaded graph's nodes (their copies inherit it).
    virtual void Prepare() {}
    // Settings out of their range, as (field, problem) pairs, for the data checks.
    using SettingProblems = std::vector<std::pair<std::string, std::string>>;
    virtual void CheckSettings(SettingProblems& problems) const { (void)problems; }

    // Start on the first update of a visit, the update, and the stop when the
    // update chose another node: a transition stops the old node in one update
    // and starts the new one in the next.
    StateNode* UpdateState(EntityBehaviour& entityBehaviour);
    void ForceStop() { Started = false; }

    // The target of the link, or null.
    StateNode* Link(NodeTransitionType key) const;
    bool UsesLink(NodeTransitionType key) const;
    // Sets the target of a key the kind uses (its GUID goes with it).
    void SetLink(NodeTransitionType key, StateNode* node);
    // Adds the kind's keys that data left out, each without a target.
    void CompleteLinks();

protected:
    explicit StateNode(std::span<const NodeTransitionType> keys);
    StateNode(const StateNode&) = default;
    StateNode& operator=(const StateNode&) = default;

    // Fires a named action on the entity's receiver: a call by name at the end
    // of this frame. False (nothing fired) for an empty name or no receiver.
    static bool FireAction(EntityBehaviour& entityBehaviour, const std::string& action);

    // For CheckSettings: a range from a minimum of at least 0 to a maximum no
    // smaller, and a value of at least 0.
    static void CheckRange(SettingProblems& problems, const char* field, engine::Vector2 range);
    static void CheckNotNegative(SettingProblems& problems, const char* field, float value);

    // The fields every kind shares, for the kinds' own field lists.
    template <class Node> static void DescribeNodeFields(engine::FieldListBuilder<Node>& fields);
};

// Gives a node kind its copy operations.
template <class Kind, class Base = StateNode> class NodeKind : public Base {
public:
    std::unique_ptr<StateNode> Clone() const override {
        return std::make_unique<Kind>(static_cast<const Kind&>(*this));
    }
    void AssignFrom(const StateNode& source) override {
        static_cast<Kind&>(*this) = static_cast<const Kind&>(source);
    }

protected:
    using Base::Base;
};

} // namespace game
