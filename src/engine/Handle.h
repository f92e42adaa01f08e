#pragma once
// Handles to scene objects and components that may be destroyed. A handle is a
// slot index plus the generation the slot had when the handle was made; once the
// thing is destroyed its slot's generation moves on and the handle resolves to
// null instead of dangling.

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

class SceneObject;
class Component;

struct SlotId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; // 0 is never a live generation

    constexpr bool IsNull() const { return generation == 0; }
    friend constexpr bool operator==(SlotId a, SlotId b) { return a.index == b.index && a.generation == b.generation; }
};

class TypeInfo;

namespace detail {
SceneObject* ResolveObject(SlotId id);
// Whether the component slot holds a live component of `type` (or derived).
bool SlotHolds(SlotId id, const TypeInfo& type);
Component* ResolveComponent(SlotId id);
SlotId ObjectSlot(const SceneObject* object);
SlotId ComponentSlot(const Component* component);

// A slot of the world's component table: its component (null while free) and
// its generation.
struct ComponentSlotEntry {
    Component* component = nullptr;
    std::uint32_t generation = 1;
};

// The world's component table as handles read it; the world points this at
// its table whenever the table moves. Component handles are resolved far more
// often than anything else (contact callbacks resolve several each), and this
// way that is a bounds check and a compare in place instead of a call.
struct ComponentTable {
    const ComponentSlotEntry* slots = nullptr;
    std::size_t count = 0;
};
inline ComponentTable g_componentTable;

inline Component* ResolveComponentInPlace(SlotId id) {
    const ComponentTable table = g_componentTable;
    if (id.index >= table.count) {
        return nullptr;
    }
    const ComponentSlotEntry& slot = table.slots[id.index];
    return slot.generation == id.generation ? slot.component : nullptr;
}
} // namespace detail

// Ref<SceneObject> refers to an object; Ref<T> for a component type T refers to
// a component. Ref<const T> hands out only const access; a Ref<T> converts to
// it, never the other way.
template <class T>
class Ref {
    using Plain = std::remove_const_t<T>;

public:
    constexpr Ref() = default;
    constexpr Ref(std::nullptr_t) {} // NOLINT: null converts implicitly
    Ref(T* target) : _id(target ? Slot(target) : SlotId{}) {} // NOLINT: pointers convert implicitly
    template <class U>
        requires(std::is_same_v<const U, T> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) : _id(other.Id()) {} // NOLINT: adding const converts implicitly

    T* Get() const {
        if constexpr (std::is_same_v<Plain, SceneObject>) {
            return detail::ResolveObject(_id);
        } else {
            return static_cast<T*>(detail::ResolveComponentInPlace(_id));
        }
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNull() const { return _id.IsNull(); }
    SlotId Id() const { return _id; }
    void Reset() { _id = {}; }

    // Identity of the handle, not liveness: a stale handle equals only itself.
    friend bool operator==(const Ref& a, const Ref& b) { return a._id == b._id; }
    friend bool operator==(const Ref& a, const Plain* b) { return a.Get() == b; }

    // A handle from a bare slot (kept by the engine's tables). A component slot
    // holding something other than a T gives a null handle.
    static Ref FromSlot(SlotId id) {
        Ref r;
        if constexpr (!std::is_same_v<Plain, SceneObject> && !std::is_same_v<Plain, Component>) {
            if (!detail::SlotHolds(id, Plain::StaticType())) {
                return r;
            }
        }
        r._id = id;
        return r;
    }

private:
    static SlotId Slot(const Plain* target) {
        if constexpr (std::is_same_v<Plain, SceneObject>) {
            return detail::ObjectSlot(target);
        } else {
            return detail::ComponentSlot(target);
        }
    }

    SlotId _id;
};

using ObjectRef = Ref<SceneObject>;

} // namespace engine
