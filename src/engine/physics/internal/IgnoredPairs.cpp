/*
 * Each ignored pair is kept twice: in a hash table that answers lookups, and in a partner list per
 * collider that lets a leaving collider find its own pairs. Add and Remove change the table first
 * and touch the lists only if the table changed, so the two stay in step. All lists share one
 * vector of nodes linked by index, and unlinked nodes wait on a free list for the next Link.
 */
#include "engine/physics/internal/IgnoredPairs.h"

#include <algorithm>

namespace engine {

IgnoredPairs::IgnoredPairs() {
    // Room for a full arena, so that play does not allocate.
    _partners.resize(1024);
    _nodes.reserve(512);
}

bool IgnoredPairs::Add(SlotId a, SlotId b) {
    if (!_pairs.Set(Key(a), Key(b), true)) {
        return false;
    }
    Link(a, b);
    Link(b, a);
    return true;
}

bool IgnoredPairs::Remove(SlotId a, SlotId b) {
    if (!_pairs.Erase(Key(a), Key(b))) {
        return false;
    }
    Unlink(a, b);
    Unlink(b, a);
    return true;
}

void IgnoredPairs::RemoveAllOf(SlotId collider) {
    if (_pairs.Empty() || collider.index >= _partners.size() ||
        _partners[collider.index].generation != collider.generation) {
        return;
    }
    // Each removal unlinks the first node of the list.
    for (int first = _partners[collider.index].first; first >= 0; first = _partners[collider.index].first) {
        // Remove puts this node on the free list and so overwrites its next; the loop therefore
        // reads first again instead of following the chain.
        Remove(collider, _nodes[static_cast<std::size_t>(first)].partner);
    }
}

IgnoredPairs::Partners& IgnoredPairs::PartnersOf(SlotId id) {
    if (id.index >= _partners.size()) {
        // Grows at least twofold: with 1024 entries, index 1024 gives 2048 and index 5000 gives
        // 5001.
        _partners.resize(std::max<std::size_t>(id.index + 1, 2 * _partners.size()));
    }
    Partners& partners = _partners[id.index];
    if (partners.generation != id.generation) {
        partners = Partners{id.generation, -1}; // a collider that left emptied its list
    }
    return partners;
}

void IgnoredPairs::Link(SlotId owner, SlotId partner) {
    Partners& partners = PartnersOf(owner);
    int node = _freeNode;
    if (node >= 0) {
        _freeNode = _nodes[static_cast<std::size_t>(node)].next;
    } else {
        node = static_cast<int>(_nodes.size());
        _nodes.emplace_back();
    }
    _nodes[static_cast<std::size_t>(node)] = Node{partner, partners.first};
    partners.first = node;
}

void IgnoredPairs::Unlink(SlotId owner, SlotId partner) {
    Partners& partners = PartnersOf(owner);
    // link points at whichever index leads to the current node, the list's first or a node's next,
    // so removing the head needs no case of its own.
    for (int* link = &partners.first; *link >= 0; link = &_nodes[static_cast<std::size_t>(*link)].next) {
        const int node = *link;
        if (_nodes[static_cast<std::size_t>(node)].partner == partner) {
            *link = _nodes[static_cast<std::size_t>(node)].next;
            _nodes[static_cast<std::size_t>(node)].next = _freeNode;
            _freeNode = node;
            return;
        }
    }
}

} // namespace engine
