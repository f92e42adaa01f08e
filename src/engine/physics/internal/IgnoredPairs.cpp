#include "engine/physics/internal/IgnoredPairs.h"

#include <algorithm>

namespace engine {

namespace {

bool Before(SlotId x, SlotId y) {
    return x.index != y.index ? x.index < y.index : x.generation < y.generation;
}

} // namespace

IgnoredPairs::IgnoredPairs() {
    // Room for a full arena, so that play does not allocate.
    _cells.resize(1024);
    _partners.resize(1024);
    _nodes.reserve(512);
}

IgnoredPairs::Pair IgnoredPairs::PairOf(SlotId a, SlotId b) {
    return Before(a, b) ? Pair{a, b} : Pair{b, a};
}

std::size_t IgnoredPairs::Home(const Pair& pair) const {
    const std::uint64_t low = (std::uint64_t{pair.low.index} << 32) | pair.low.generation;
    const std::uint64_t high = (std::uint64_t{pair.high.index} << 32) | pair.high.generation;
    const std::uint64_t mixed = (low * 0x9E3779B97F4A7C15ull) ^ (high * 0xC2B2AE3D27D4EB4Full);
    return static_cast<std::size_t>(mixed >> 20) & (_cells.size() - 1);
}

std::size_t IgnoredPairs::Find(const Pair& pair) const {
    const std::size_t mask = _cells.size() - 1;
    for (std::size_t cell = Home(pair);; cell = (cell + 1) & mask) {
        const Pair& held = _cells[cell];
        if (held.low.generation == 0 || (held.low == pair.low && held.high == pair.high)) {
            return cell;
        }
    }
}

bool IgnoredPairs::Contains(SlotId a, SlotId b) const {
    return _count != 0 && _cells[Find(PairOf(a, b))].low.generation != 0;
}

bool IgnoredPairs::Add(SlotId a, SlotId b) {
    const Pair pair = PairOf(a, b);
    std::size_t cell = Find(pair);
    if (_cells[cell].low.generation != 0) {
        return false;
    }
    if (2 * (_count + 1) > _cells.size()) {
        Grow();
        cell = Find(pair);
    }
    _cells[cell] = pair;
    _count++;
    Link(a, b);
    Link(b, a);
    return true;
}

bool IgnoredPairs::Remove(SlotId a, SlotId b) {
    if (_count == 0) {
        return false;
    }
    const std::size_t cell = Find(PairOf(a, b));
    if (_cells[cell].low.generation == 0) {
        return false;
    }
    EraseCell(cell);
    Unlink(a, b);
    Unlink(b, a);
    return true;
}

void IgnoredPairs::RemoveAllOf(SlotId collider) {
    if (_count == 0 || collider.index >= _partners.size() ||
        _partners[collider.index].generation != collider.generation) {
        return;
    }
    // Each removal unlinks the first node of the list.
    for (int first = _partners[collider.index].first; first >= 0; first = _partners[collider.index].first) {
        Remove(collider, _nodes[static_cast<std::size_t>(first)].partner);
    }
}

void IgnoredPairs::Grow() {
    std::vector<Pair> old(_cells.size() * 2);
    old.swap(_cells);
    for (const Pair& pair : old) {
        if (pair.low.generation != 0) {
            _cells[Find(pair)] = pair;
        }
    }
}

void IgnoredPairs::EraseCell(std::size_t cell) {
    // Backward shift: later cells of the same run move up, so that a search
    // never stops at the hole too early.
    const std::size_t mask = _cells.size() - 1;
    std::size_t hole = cell;
    for (std::size_t next = (hole + 1) & mask; _cells[next].low.generation != 0; next = (next + 1) & mask) {
        const std::size_t home = Home(_cells[next]);
        // Whether `next` may move to `hole`: its home does not lie in (hole, next].
        const bool movable = hole <= next ? (home <= hole || home > next) : (home <= hole && home > next);
        if (movable) {
            _cells[hole] = _cells[next];
            hole = next;
        }
    }
    _cells[hole] = Pair{};
    _count--;
}

IgnoredPairs::Partners& IgnoredPairs::PartnersOf(SlotId id) {
    if (id.index >= _partners.size()) {
        _partners.resize(std::max<std::size_t>(id.index + 1, 2 * _partners.size()));
    }
    Partners& partners = _partners[id.index];
    if (partners.generation != id.generation) {
        partners = Partners{id.generation, -1}; // a list left by a collider now gone has been emptied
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
