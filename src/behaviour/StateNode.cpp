/*
 * Runs the life cycle of a graph node and keeps its labelled links. UpdateState calls OnStart,
 * OnUpdate and OnStop around the Started flag, while links are found by key in a short list, the
 * first match winning. A cloned node points into the graph it came from until RelinkNodes moves
 * its links over by GUID. The setting checks and FireAction are helpers for the node kinds built
 * on this class.
 */
#include "StateNode.h"

#include "EntityBehaviour.h"
#include "EntityBehaviourStateMachine.h"

#include "services/PooledObject.h"

#include "engine/Reflect.h"

#include <algorithm>
#include <cmath>

namespace game {

void NodeLink::Describe(engine::FieldListBuilder<NodeLink>& fields) {
    fields.Field("key", &NodeLink::Key).Field("value", &NodeLink::Target);
}

StateNode::StateNode(std::span<const NodeTransitionType> keys) {
    ChildDictionary.reserve(keys.size());
    for (NodeTransitionType key : keys) {
        ChildDictionary.push_back({key, {}, nullptr});
    }
}

StateNode* StateNode::UpdateState(EntityBehaviour& entityBehaviour) {
    if (!Started) {
        OnStart(entityBehaviour);
        Started = true;
    }
    NextState = OnUpdate(entityBehaviour);
    // Null also differs from this, so a node whose needed link is missing is stopped as well.
    if (NextState != this) {
        OnStop(entityBehaviour);
        Started = false;
    }
    return NextState;
}

StateNode* StateNode::Link(NodeTransitionType key) const {
    for (const NodeLink& link : ChildDictionary) {
        if (link.Key == key) {
            return link.Node;
        }
    }
    return nullptr;
}

bool StateNode::UsesLink(NodeTransitionType key) const {
    const std::span<const NodeTransitionType> keys = LinkKeys();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// A key that is not in the list is ignored; no entry is added for it.
void StateNode::SetLink(NodeTransitionType key, StateNode* node) {
    for (NodeLink& link : ChildDictionary) {
        if (link.Key == key) {
            link.Node = node;
            link.Target = node != nullptr ? node->GUID : std::string();
            return;
        }
    }
}

// Entries already present keep their targets, so a second call adds nothing.
void StateNode::CompleteLinks() {
    for (NodeTransitionType key : LinkKeys()) {
        const bool present = std::any_of(ChildDictionary.begin(), ChildDictionary.end(),
                                         [key](const NodeLink& link) { return link.Key == key; });
        if (!present) {
            ChildDictionary.push_back({key, {}, nullptr});
        }
    }
}

void StateNode::RelinkNodes(const EntityBehaviourStateMachine& original, EntityBehaviourStateMachine& copy) {
    // If the original graph has no node with this GUID, each link that was set is cleared.
    const StateNode* source = original.GetStateByGUID(GUID);
    for (NodeLink& link : ChildDictionary) {
        if (link.Node == nullptr) {
            continue;
        }
        const StateNode* target = source != nullptr ? source->Link(link.Key) : nullptr;
        link.Node = target != nullptr ? copy.GetStateByGUID(target->GUID) : nullptr;
        // A link that led out of the original graph leads nowhere in the copy.
        if (target != nullptr && original.GetStateByGUID(target->GUID) != target) {
            // The pointers are compared because a node of some other graph could carry the same
            // GUID.
            link.Node = nullptr;
        }
    }
}

void StateNode::CheckRange(SettingProblems& problems, const char* field, engine::Vector2 range) {
    // The test is negated so that NaN, which fails every comparison, is reported too; (0, 0)
    // passes and (2, 1) does not.
    if (!(range.x >= 0.0f && range.x <= range.y && std::isfinite(range.y))) {
        problems.emplace_back(field, "must run from a minimum of at least 0 to a maximum no smaller");
    }
}

void StateNode::CheckNotNegative(SettingProblems& problems, const char* field, float value) {
    if (!(value >= 0.0f) || !std::isfinite(value)) {
        problems.emplace_back(field, "must be a number of at least 0");
    }
}

bool StateNode::FireAction(EntityBehaviour& entityBehaviour, const std::string& action) {
    PooledObject* receiver = entityBehaviour.EntityActionReceiver.Get();
    if (receiver == nullptr || action.empty()) {
        return false;
    }
    receiver->Invoke(action, 0.0f);
    return true;
}

} // namespace game
