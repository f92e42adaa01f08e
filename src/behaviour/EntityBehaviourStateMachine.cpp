/*
 * Runs a behaviour graph and makes, relinks and resets copies of it. A loaded graph goes through
 * ResolveLinks first, which turns GUIDs into node pointers and finds the root; Clone and
 * RestoreFrom then build on that result. In a run, each node's update returns the node to be
 * current next, and outside calls act on that same CurrentNode.
 */
#include "EntityBehaviourStateMachine.h"

#include "InterruptState.h"
#include "StartingState.h"
#include "WaitForChoiceState.h"
#include "WaitForCommandState.h"

#include <cassert>
#include <typeinfo>

namespace game {

StateNode* EntityBehaviourStateMachine::OnUpdate(EntityBehaviour& enemyBehaviour) {
    if (!Started) {
        CurrentNode = RootNode;
        Started = true;
    }
    // Once a node's update returns null, the graph stays without a current node, since Started
    // remains set; an interrupt or RestoreFrom can give it one again.
    if (CurrentNode != nullptr) {
        CurrentNode = CurrentNode->UpdateState(enemyBehaviour);
    }
    return CurrentNode;
}

EntityBehaviourStateMachine EntityBehaviourStateMachine::Clone() const {
    EntityBehaviourStateMachine copy;
    copy.Started = Started;
    copy.Nodes.reserve(Nodes.size());
    for (const std::unique_ptr<StateNode>& node : Nodes) {
        copy.Nodes.push_back(node->Clone());
    }
    // The clones need their links pointed at each other, and RootNode is filled only by this step,
    // so CurrentNode can be taken only afterwards.
    RelinkNodes(copy);
    copy.CurrentNode = copy.RootNode;
    return copy;
}

void EntityBehaviourStateMachine::RelinkNodes(EntityBehaviourStateMachine& copiedStateMachine) const {
    copiedStateMachine.RootNode = nullptr;
    for (const std::unique_ptr<StateNode>& node : copiedStateMachine.Nodes) {
        node->RelinkNodes(*this, copiedStateMachine);
    }
}

void EntityBehaviourStateMachine::RestoreFrom(const EntityBehaviourStateMachine& source) {
    assert(Nodes.size() == source.Nodes.size());
    for (std::size_t i = 0; i < Nodes.size() && i < source.Nodes.size(); ++i) {
        assert(typeid(*Nodes[i]) == typeid(*source.Nodes[i]));
        Nodes[i]->AssignFrom(*source.Nodes[i]);
        Nodes[i]->ForceStop();
        Nodes[i]->NextState = nullptr;
    }
    // Waits until every node has been assigned, so that the links end up in this graph and not in
    // the source's nodes.
    source.RelinkNodes(*this);
    CurrentNode = RootNode;
    Started = true;
}

void EntityBehaviourStateMachine::ResolveLinks() {
    RootNode = nullptr;
    for (const std::unique_ptr<StateNode>& node : Nodes) {
        node->CompleteLinks();
        for (NodeLink& link : node->ChildDictionary) {
            // All nodes are already in the list, so a link may name a later one. An empty target
            // skips the search and cannot match a node whose own GUID is empty.
            link.Node = link.Target.empty() ? nullptr : GetStateByGUID(link.Target);
        }
        if (dynamic_cast<const StartingState*>(node.get()) != nullptr) {
            RootNode = node.get();
        }
        node->Prepare();
    }
    CurrentNode = RootNode;
}

// Linear search; of two nodes with the same GUID the first is found.
StateNode* EntityBehaviourStateMachine::GetStateByGUID(std::string_view guid) const {
    for (const std::unique_ptr<StateNode>& node : Nodes) {
        if (node->GUID == guid) {
            return node.get();
        }
    }
    return nullptr;
}

void EntityBehaviourStateMachine::CallInterupt(std::string_view id) {
    for (const std::unique_ptr<StateNode>& node : Nodes) {
        const auto* interrupt = dynamic_cast<const InterruptState*>(node.get());
        if (interrupt == nullptr || interrupt->ID != id) {
            continue;
        }
        if (CurrentNode != nullptr) {
            CurrentNode->ForceStop();
        }
        CurrentNode = node.get();
        return;
    }
}

// Commands are not queued: one that arrives while another node is current, or none is, is dropped.
void EntityBehaviourStateMachine::SendCommandToNodes(std::string_view id) {
    if (auto* wait = dynamic_cast<WaitForCommandState*>(CurrentNode); wait != nullptr && wait->ID == id) {
        wait->ReceiveCommand();
    }
}

void EntityBehaviourStateMachine::SendChoiceToNodes(std::string_view id, bool choiceASelected) {
    if (auto* wait = dynamic_cast<WaitForChoiceState*>(CurrentNode); wait != nullptr && wait->ID == id) {
        wait->ReceiveChoice(choiceASelected);
    }
}

} // namespace game
