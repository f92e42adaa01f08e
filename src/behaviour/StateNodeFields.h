#pragma once
// The shared part of every node kind's field list. Included by the node
// kinds' source files only (it pulls in the data loader).

#include "StateNode.h"

#include "engine/Reflect.h"

namespace game {

template <class Node> void StateNode::DescribeNodeFields(engine::FieldListBuilder<Node>& fields) {
    fields.Field("Name", &StateNode::Name)
        .Field("GUID", &StateNode::GUID, engine::FieldRequired())
        .Field("Position", &StateNode::Position)
        .Field("ChildDictionary", &StateNode::ChildDictionary);
}

} // namespace game
