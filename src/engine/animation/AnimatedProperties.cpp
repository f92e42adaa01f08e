/*
 * Keeps one process-wide list that ties a component type and a property name to the setter an
 * animation calls. Both register functions go through Slot, which hands back the existing entry
 * for a known type and name, so a second registration overwrites the first in place. Lookups climb
 * from the given type through its bases, so a derived type's entry hides a base's entry of the
 * same name.
 */
#include "AnimatedProperties.h"

#include "engine/TypeInfo.h"

#include <memory>
#include <vector>

namespace engine::AnimatedProperties {

namespace {
// Owned one by one so pointers handed out stay valid while others register.
std::vector<std::unique_ptr<AnimatedProperty>>& Registry() {
    static std::vector<std::unique_ptr<AnimatedProperty>> registry;
    return registry;
}

// Types are compared by address, so the TypeInfo passed in must outlive the registry and be the
// same object that Find meets later.
AnimatedProperty& Slot(const TypeInfo& componentType, std::string name) {
    for (auto& property : Registry()) {
        if (property->componentType == &componentType && property->name == name) {
            return *property;
        }
    }
    auto& added = Registry().emplace_back(std::make_unique<AnimatedProperty>());
    added->componentType = &componentType;
    added->name = std::move(name);
    return *added;
}
} // namespace

void RegisterNumber(const TypeInfo& componentType, std::string name, void (*set)(Component&, float)) {
    AnimatedProperty& property = Slot(componentType, std::move(name));
    property.kind = AnimatedProperty::Kind::Number;
    property.setNumber = set;
    // The slot may have held an asset property before, so the other kind's fields are cleared.
    property.assetType = nullptr;
    property.setAsset = nullptr;
}

void RegisterAsset(const TypeInfo& componentType, std::string name, const TypeInfo& assetType,
                   void (*set)(Component&, Asset*)) {
    AnimatedProperty& property = Slot(componentType, std::move(name));
    property.kind = AnimatedProperty::Kind::Asset;
    property.setNumber = nullptr;
    property.assetType = &assetType;
    property.setAsset = set;
}

const AnimatedProperty* Find(const TypeInfo& componentType, std::string_view name) {
    // Types form the outer loop, so the nearest type wins whatever the order of registration.
    for (const TypeInfo* type = &componentType; type != nullptr; type = type->Base()) {
        for (const auto& property : Registry()) {
            if (property->componentType == type && property->name == name) {
                return property.get();
            }
        }
    }
    return nullptr;
}

std::string NamesFor(const TypeInfo& componentType) {
    std::string names;
    for (const TypeInfo* type = &componentType; type != nullptr; type = type->Base()) {
        for (const auto& property : Registry()) {
            if (property->componentType == type) {
                names += (names.empty() ? "" : ", ") + property->name;
            }
        }
    }
    return names;
}

} // namespace engine::AnimatedProperties
