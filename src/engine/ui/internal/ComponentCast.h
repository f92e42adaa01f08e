#pragma once
// Internal to the UI module: casts from a component to an interface it may
// implement (Graphic, LayoutSource, the pointer handlers), for the loops that
// visit every element every frame. Whether a component's class implements the
// interface, and where that part of the object lies, is worked out once per
// class with a dynamic_cast and remembered, so later casts cost a short table
// look-up instead of a walk through the run-time type information.

#include "engine/Component.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace engine::ui {

namespace detail {

// Per interface: the classes seen so far and the offset of the interface in
// objects of each (the layout of a complete object is fixed by its class).
template <class Interface> class CastTable {
public:
    static CastTable& Get() {
        static CastTable table;
        return table;
    }

    Interface* Cast(Component* component) {
        const std::type_info* type = &typeid(*component);
        std::size_t slot = (reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots;
        for (std::size_t probe = 0; probe < kSlots; ++probe, slot = (slot + 1) % kSlots) {
            const Entry& entry = _entries[slot];
            if (entry.type == type) {
                return entry.implements ? Adjust(component, entry.offset) : nullptr;
            }
            if (entry.type == nullptr) {
                break;
            }
        }
        Interface* cast = dynamic_cast<Interface*>(component);
        // Half full is enough for any game; past that, casts are simply not remembered.
        if (_used < kSlots / 2) {
            const std::ptrdiff_t offset =
                cast != nullptr ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(component) : 0;
            _entries[slot] = {type, offset, cast != nullptr};
            _used++;
        }
        return cast;
    }

private:
    static constexpr std::size_t kSlots = 256;
    struct Entry {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
        bool implements = false;
    };

    static Interface* Adjust(Component* component, std::ptrdiff_t offset) {
        return reinterpret_cast<Interface*>(reinterpret_cast<char*>(component) + offset);
    }

    std::array<Entry, kSlots> _entries{};
    std::size_t _used = 0;
};

} // namespace detail

template <class Interface> Interface* CastTo(Component* component) {
    return detail::CastTable<Interface>::Get().Cast(component);
}

template <class Interface> const Interface* CastTo(const Component* component) {
    return CastTo<Interface>(const_cast<Component*>(component));
}

} // namespace engine::ui
