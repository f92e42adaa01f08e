#pragma once
// Internal to the UI module: casts from a component to an interface it may
// implement (Graphic, LayoutSource, the pointer handlers), for the loops that
// visit every element every frame. Whether a component type implements the
// interface is worked out once per type and remembered, so the common case,
// a component that does not, costs a short search instead of a failed
// dynamic_cast.

#include "engine/Component.h"
#include "engine/TypeInfo.h"

#include <utility>
#include <vector>

namespace engine::ui {

template <class Interface> Interface* CastTo(Component* component) {
    static std::vector<std::pair<const TypeInfo*, bool>> known;
    const TypeInfo* type = &component->Type();
    for (const auto& [t, implements] : known) {
        if (t == type) {
            return implements ? dynamic_cast<Interface*>(component) : nullptr;
        }
    }
    Interface* cast = dynamic_cast<Interface*>(component);
    known.emplace_back(type, cast != nullptr);
    return cast;
}

template <class Interface> const Interface* CastTo(const Component* component) {
    return CastTo<Interface>(const_cast<Component*>(component));
}

} // namespace engine::ui
