/*
 * Answers questions about a type by walking its chain of bases, creates instances through stored
 * function pointers, and keeps two kinds of lookup. Register and Find use one global map from name
 * to type, while RegisterKind writes a record kind into the list held by each of its bases. Both
 * keep plain pointers, so a registered TypeInfo must outlive its lookups.
 */
#include "TypeInfo.h"

#include "Component.h"
#include "Assets.h"

#include <map>
#include <string>

namespace engine {

// Compares addresses, not names, so it relies on each type having a single TypeInfo object. A type
// counts as being itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->_base) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<Component> TypeInfo::CreateComponent() const {
    return _createComponent ? _createComponent() : nullptr;
}

std::unique_ptr<Asset> TypeInfo::CreateAsset() const { return _createAsset ? _createAsset() : nullptr; }

std::unique_ptr<PolymorphicRecord> TypeInfo::CreateRecord() const {
    return _createRecord ? _createRecord() : nullptr;
}

const TypeInfo* TypeInfo::FindKind(std::string_view name) const {
    for (const TypeInfo* kind : _kinds) {
        if (kind->Name() == name) {
            return kind;
        }
    }
    return nullptr;
}

std::string TypeInfo::KindNames() const {
    std::string names;
    for (const TypeInfo* kind : _kinds) {
        names += (names.empty() ? "" : ", ") + kind->Name();
    }
    return names;
}

const Operation* TypeInfo::FindOperation(std::string_view name) const {
    // The search starts at the most derived type, so an operation declared there hides one of the
    // same name on a base.
    for (const TypeInfo* t = this; t != nullptr; t = t->_base) {
        for (const Operation& op : t->_operations) {
            if (op.name == name) {
                return &op;
            }
        }
    }
    return nullptr;
}

bool TypeInfo::HasField(std::string_view name) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->_base) {
        for (const FieldDesc& f : t->_fields) {
            if (f.name == name) {
                return true;
            }
        }
    }
    return false;
}

namespace TypeRegistry {
namespace {
std::map<std::string, const TypeInfo*, std::less<>>& Types() {
    // A local static is built on first use, so registration works even during static
    // initialisation.
    static std::map<std::string, const TypeInfo*, std::less<>> types;
    return types;
}
} // namespace

void Register(const TypeInfo& type) { Types()[type.Name()] = &type; }

void RegisterKind(const TypeInfo& kind) {
    for (const TypeInfo* base = &kind; base != nullptr && base != &PolymorphicRecord::StaticType();
         base = base->Base()) {
        auto& kinds = base->_kinds;
        // Registering a second kind under a known name replaces the first and moves it to the end
        // of the list.
        std::erase_if(kinds, [&](const TypeInfo* known) { return known->Name() == kind.Name(); });
        kinds.push_back(&kind);
    }
}

const TypeInfo* Find(std::string_view name) {
    const auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second;
}
} // namespace TypeRegistry

} // namespace engine
