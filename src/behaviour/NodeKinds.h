#pragma once
// The node kinds a graph's data may name, each with its name in data
// ("FollowState"), how to make one and its fields. The graph's node list is
// read, written and copied through this table: an entry names its kind with
// "type".

#include "StateNode.h"

#include <memory>
#include <span>
#include <string_view>

namespace engine {
class TypeInfo;
}

namespace game {

struct NodeKindEntry {
    const char* name;
    std::unique_ptr<StateNode> (*create)();
    const engine::TypeInfo& (*fields)();
};

std::span<const NodeKindEntry> NodeKindTable();
// The entry of that name, or null.
const NodeKindEntry* FindNodeKind(std::string_view name);

} // namespace game
