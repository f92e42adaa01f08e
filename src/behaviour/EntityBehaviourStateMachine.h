#pragma once
// A behaviour graph: its nodes in the designer's order, where a run begins
// (the last starting node) and where it stands. The data asset holds the
// graph as designed; each entity runs its own copy (Clone), so no two
// entities ever share a node, and a pooled entity that comes back starts its
// copy afresh from the designed graph (RestoreFrom).
//
// Outside code steers a running graph by jumping to an interrupt node or by
// sending a command or a choice to the wait node that is current.

#include "StateNode.h"

#include <memory>
#include <string_view>
#include <vector>

namespace game {

class EntityBehaviour;

class EntityBehaviourStateMachine {
public:
    EntityBehaviourStateMachine() = default;
    EntityBehaviourStateMachine(EntityBehaviourStateMachine&&) noexcept = default;
    EntityBehaviourStateMachine& operator=(EntityBehaviourStateMachine&&) noexcept = default;
    EntityBehaviourStateMachine(const EntityBehaviourStateMachine&) = delete;
    EntityBehaviourStateMachine& operator=(const EntityBehaviourStateMachine&) = delete;

    StateNode* RootNode = nullptr;
    // The run has begun (the root was taken).
    bool Started = false;
    StateNode* CurrentNode = nullptr;
    std::vector<std::unique_ptr<StateNode>> Nodes;

    // One run: the root on the very first, then the current node's update.
    StateNode* OnUpdate(EntityBehaviour& enemyBehaviour);

    // A copy with its own nodes, linked among themselves; it begins at its root.
    EntityBehaviourStateMachine Clone() const;
    // Points the links of `copiedStateMachine`'s nodes into it.
    void RelinkNodes(EntityBehaviourStateMachine& copiedStateMachine) const;
    // Puts this copy back to `source`'s designed state (every node stopped,
    // its timers as designed) and at its root, without allocating. The two
    // must hold the same kinds in the same order (a copy of it).
    void RestoreFrom(const EntityBehaviourStateMachine& source);

    // Links the loaded nodes by their targets' GUIDs and takes the root.
    // A link whose GUID names no node stays empty (the data checks report it).
    void ResolveLinks();

    StateNode* GetStateByGUID(std::string_view guid) const;
    // Makes the first interrupt node with the ID current; the node that was
    // current only has its Started flag cleared (no stop, no end action).
    void CallInterupt(std::string_view id);
    // Records the command when the current node waits for it under that ID.
    void SendCommandToNodes(std::string_view id);
    void SendChoiceToNodes(std::string_view id, bool choiceASelected);

    static void Describe(engine::FieldListBuilder<EntityBehaviourStateMachine>& fields);
};

} // namespace game
