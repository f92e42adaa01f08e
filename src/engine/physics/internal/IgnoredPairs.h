#pragma once
// Pairs of colliders told to ignore each other, by the colliders' slots. A
// pair is found, added and removed in constant time, and a collider that
// leaves the world drops its pairs in time that grows with its own pairs
// only: bots ignore their own weapons, so there are about as many pairs as
// bots. Internal to the physics module.

#include "engine/Handle.h"

#include <cstdint>
#include <vector>

namespace engine {

class IgnoredPairs {
public:
    IgnoredPairs();

    bool Empty() const { return _count == 0; }
    bool Contains(SlotId a, SlotId b) const;
    // Returns whether the pair was added (false when it was there already).
    bool Add(SlotId a, SlotId b);
    // Returns whether the pair was there.
    bool Remove(SlotId a, SlotId b);
    void RemoveAllOf(SlotId collider);

private:
    struct Pair {
        SlotId low, high; // low before high by index, then generation; an empty cell has low.generation 0
    };
    // The partners of one collider, as a list through _nodes.
    struct Partners {
        std::uint32_t generation = 0;
        int first = -1;
    };
    struct Node {
        SlotId partner;
        int next = -1;
    };

    static Pair PairOf(SlotId a, SlotId b);
    std::size_t Home(const Pair& pair) const;
    // The cell holding the pair, or the empty cell where it would go.
    std::size_t Find(const Pair& pair) const;
    void Grow();
    void EraseCell(std::size_t cell);
    Partners& PartnersOf(SlotId id);
    void Link(SlotId owner, SlotId partner);
    void Unlink(SlotId owner, SlotId partner);

    std::vector<Pair> _cells; // open addressing, a power of two long
    std::size_t _count = 0;
    std::vector<Partners> _partners; // by the collider's slot index
    std::vector<Node> _nodes;
    int _freeNode = -1;
};

} // namespace engine
