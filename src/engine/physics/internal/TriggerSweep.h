#pragma once
// Box2D pairs nothing unless one body is dynamic, but triggers on kinematic
// and static bodies (bots, weapons, coins) must meet each other. After each
// step this finds such overlaps by sweeping the fixtures of bodies that are
// not dynamic along x, and hands them to the contact tracker. Internal to the
// physics module.

#include "engine/Handle.h"

#include <cstdint>
#include <vector>

class b2Body;
class b2Fixture;
struct b2AABB;

namespace engine {

class Collider2D;
class ColliderTable;
class ContactTracker;
class LayerRules;
class Rigidbody2D;

class TriggerSweep {
public:
    TriggerSweep();

    void Scan(ColliderTable& colliders, const LayerRules& rules, ContactTracker& tracker);

private:
    // A fixture of a collider on a body that is not dynamic, with what the
    // scan asks of it, so that the scan reads flat lists. Rebuilt whenever a
    // collider, body, layer or the layer matrix changes; fixtures that no
    // other one may touch by their layers (walls, when no trigger meets walls)
    // are left out.
    struct Item {
        const b2AABB* box; // the fixture's own, kept current by Box2D
        const b2Fixture* fixture;
        const b2Body* body;
        Ref<Collider2D> collider;
        Ref<Rigidbody2D> rigidbody;
        int layer;
    };
    // The bounds of an item, kept sorted by minX between steps, so sorting
    // again is cheap.
    struct Box {
        float minX, maxX, minY, maxY;
        std::uint32_t item; // index into _items, with kTrigger for triggers
    };
    static constexpr std::uint32_t kTrigger = 1u << 31;

    void Rebuild(const ColliderTable& colliders, const LayerRules& rules);
    // Points the items of reshaped colliders at their new fixtures.
    void Reshape(const ColliderTable& colliders);

    std::vector<Item> _items;
    // By collider row: its first item (the others follow it), or kNotListed.
    static constexpr std::uint32_t kNotListed = ~0u;
    std::vector<std::uint32_t> _firstItemOf;
    std::vector<Box> _boxes;
    std::vector<std::uint32_t> _candidates; // scratch of Scan
    int _triggers = 0;
};

} // namespace engine
