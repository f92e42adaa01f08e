#pragma once
// Pairs of colliders told to ignore each other, by the colliders' slots. A
// pair is found, added and removed in constant time, and a collider that
// leaves the world drops its pairs in time that grows with its own pairs
// only: bots ignore their own weapons, so there are about as many pairs as
// bots. Internal to the physics module.

#include "engine/Handle.h"
#include "engine/physics/internal/PairTable.h"

#include <cstdint>
#include <vector>

namespace engine {

class IgnoredPairs {
public:
    IgnoredPairs();

    bool Empty() const { return _pairs.Empty(); }
    bool Contains(SlotId a, SlotId b) const { return _pairs.Find(Key(a), Key(b)) != nullptr; }
    // Returns whether the pair was added (false when it was there already).
    bool Add(SlotId a, SlotId b);
    // Returns whether the pair was there.
    bool Remove(SlotId a, SlotId b);
    void RemoveAllOf(SlotId collider);

private:
    // The partners of one collider, as a list through _nodes.
    struct Partners {
        std::uint32_t generation = 0;
        int first = -1;
    };
    struct Node {
        SlotId partner;
        int next = -1;
    };

    // Never 0: a live slot's generation is not.
    static std::uint64_t Key(SlotId id) { return (std::uint64_t{id.index} << 32) | id.generation; }
    Partners& PartnersOf(SlotId id);
    void Link(SlotId owner, SlotId partner);
    void Unlink(SlotId owner, SlotId partner);

    PairTable<bool> _pairs;
    std::vector<Partners> _partners; // by the collider's slot index
    std::vector<Node> _nodes;
    int _freeNode = -1;
};

} // namespace engine
