/*
 * Keeps the table of node kinds and uses it to turn a graph's node list into data and back.
 * Reading looks up the "type" name, creates a node of that kind and fills its fields; writing goes
 * the other way through KindName(). A kind that is not in the table cannot be read.
 */
#include "NodeKinds.h"

#include "EntityBehaviourStateMachine.h"
#include "FollowState.h"
#include "IdleState.h"
#include "InterruptState.h"
#include "PerformActionState.h"
#include "RetreatState.h"
#include "StartingState.h"
#include "WaitForChoiceState.h"
#include "WaitForCommandState.h"
#include "WanderState.h"

#include "engine/Reflect.h"

#include <array>

namespace game {

namespace {

// The name must equal the kind's KindName(), because writing finds the entry by that. The lambdas
// capture nothing, so they convert to the plain function pointers of the entry.
template <class Kind> NodeKindEntry Entry(const char* name) {
    return {name, [] () -> std::unique_ptr<StateNode> { return std::make_unique<Kind>(); },
            [] () -> const engine::TypeInfo& { return engine::RecordType<Kind>(); }};
}

// The count must match the entries when a kind is added: a larger one would leave entries with a
// null name, which FindNodeKind would then compare.
const std::array<NodeKindEntry, 9>& Table() {
    static const std::array<NodeKindEntry, 9> table{
        Entry<StartingState>("StartingState"),     Entry<InterruptState>("InterruptState"),
        Entry<PerformActionState>("PerformActionState"), Entry<WaitForCommandState>("WaitForCommandState"),
        Entry<WaitForChoiceState>("WaitForChoiceState"), Entry<IdleState>("IdleState"),
        Entry<FollowState>("FollowState"),         Entry<WanderState>("WanderState"),
        Entry<RetreatState>("RetreatState"),
    };
    return table;
}

} // namespace

std::span<const NodeKindEntry> NodeKindTable() { return Table(); }

const NodeKindEntry* FindNodeKind(std::string_view name) {
    for (const NodeKindEntry& entry : Table()) {
        if (name == entry.name) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace game

namespace engine {

// A graph's nodes in data: a list of objects, each naming its kind with "type".
template <> struct FieldTraits<std::vector<std::unique_ptr<game::StateNode>>> {
    using Nodes = std::vector<std::unique_ptr<game::StateNode>>;

    static void Read(const DataNode& j, Nodes& out, ReadContext& c) {
        if (!j.IsArray()) {
            c.Fail("expected a list of nodes, got " + j.Dump());
        }
        out.clear();
        for (std::size_t i = 0; i < j.Size(); ++i) {
            // The index stays on the path while the entry is read, so an error tells which node it
            // concerns.
            c.fieldPath.push_back(detail::IndexText(i));
            const DataNode entry = j[i];
            const DataNode type = entry.IsObject() ? entry.Member("type") : DataNode();
            if (!type.IsString()) {
                c.Fail("a node names its kind with \"type\"");
            }
            const game::NodeKindEntry* kind = game::FindNodeKind(type.String());
            // Reading relies on Fail not returning, as kind is dereferenced right below.
            if (kind == nullptr) {
                c.fieldPath.push_back("type");
                c.Fail("unknown node kind '" + type.String() + "'");
            }
            out.push_back(kind->create());
            // "type" is passed along because it is handled above and is not one of the kind's own
            // fields.
            detail::ReadFields(kind->fields(), out.back().get(), entry, c, {"type"});
            c.fieldPath.pop_back();
        }
    }
    static void Write(const Nodes& in, DataWriter j) {
        j.SetArray(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            DataWriter entry = j.Element(i);
            entry.SetObject();
            entry.Member("type").SetString(in[i]->KindName());
            if (const game::NodeKindEntry* kind = game::FindNodeKind(in[i]->KindName())) {
                detail::WriteFields(kind->fields(), in[i].get(), entry);
            }
        }
    }
    // Clones node by node without relinking; links into the new list are the graph's job, through
    // RelinkNodes or ResolveLinks.
    static void Copy(const Nodes& s, Nodes& d, const CloneContext&) {
        d.clear();
        for (const auto& node : s) {
            d.push_back(node->Clone());
        }
    }
};

} // namespace engine

namespace game {

// Only the nodes are data; ResolveLinks derives the root and the current node from them. The
// definition stands below the FieldTraits specialization, which must be declared before its first
// use.
void EntityBehaviourStateMachine::Describe(engine::FieldListBuilder<EntityBehaviourStateMachine>& fields) {
    fields.Field("Nodes", &EntityBehaviourStateMachine::Nodes);
}

} // namespace game
