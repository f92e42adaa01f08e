#pragma once
// A hash table keyed by an unordered pair of nonzero 64-bit keys (collider
// slots, collider addresses), for the lookups the physics world makes per
// contact event: found, set and erased in constant time, whatever the number
// of pairs. Open addressing with linear probing; an erased cell is filled
// from the cells after it, so no search stops too early. Internal to the
// physics module.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

template <class Value> class PairTable {
public:
    // `capacity` is a power of two: room for half as many pairs before the
    // table grows.
    explicit PairTable(std::size_t capacity = 1024) : _cells(capacity) {}

    std::size_t Count() const { return _count; }
    bool Empty() const { return _count == 0; }

    const Value* Find(std::uint64_t a, std::uint64_t b) const {
        if (_count == 0) {
            return nullptr;
        }
        const Cell& cell = _cells[CellOf(Low(a, b), High(a, b))];
        return cell.low != 0 ? &cell.value : nullptr;
    }
    // Returns whether the pair is new.
    bool Set(std::uint64_t a, std::uint64_t b, const Value& value) {
        const std::uint64_t low = Low(a, b);
        const std::uint64_t high = High(a, b);
        std::size_t cell = CellOf(low, high);
        if (_cells[cell].low != 0) {
            _cells[cell].value = value;
            return false;
        }
        if (2 * (_count + 1) > _cells.size()) {
            Grow();
            cell = CellOf(low, high);
        }
        _cells[cell] = Cell{low, high, value};
        _count++;
        return true;
    }
    // Returns whether the pair was there.
    bool Erase(std::uint64_t a, std::uint64_t b) {
        if (_count == 0) {
            return false;
        }
        std::size_t hole = CellOf(Low(a, b), High(a, b));
        if (_cells[hole].low == 0) {
            return false;
        }
        const std::size_t mask = _cells.size() - 1;
        for (std::size_t next = (hole + 1) & mask; _cells[next].low != 0; next = (next + 1) & mask) {
            const std::size_t home = Home(_cells[next].low, _cells[next].high);
            // `next` may fill the hole unless its home lies after the hole, up to `next`.
            const bool stays = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
            if (!stays) {
                _cells[hole] = _cells[next];
                hole = next;
            }
        }
        _cells[hole] = Cell{};
        _count--;
        return true;
    }

private:
    struct Cell {
        std::uint64_t low = 0; // 0: an empty cell
        std::uint64_t high = 0;
        Value value{};
    };

    static std::uint64_t Low(std::uint64_t a, std::uint64_t b) { return std::min(a, b); }
    static std::uint64_t High(std::uint64_t a, std::uint64_t b) { return std::max(a, b); }
    std::size_t Home(std::uint64_t low, std::uint64_t high) const {
        const std::uint64_t mixed = (low * 0x9E3779B97F4A7C15ull) ^ (high * 0xC2B2AE3D27D4EB4Full);
        return static_cast<std::size_t>(mixed ^ (mixed >> 29)) & (_cells.size() - 1);
    }
    // The cell holding the pair, or the empty cell where it would go.
    std::size_t CellOf(std::uint64_t low, std::uint64_t high) const {
        const std::size_t mask = _cells.size() - 1;
        for (std::size_t cell = Home(low, high);; cell = (cell + 1) & mask) {
            const Cell& held = _cells[cell];
            if (held.low == 0 || (held.low == low && held.high == high)) {
                return cell;
            }
        }
    }
    void Grow() {
        std::vector<Cell> old(_cells.size() * 2);
        old.swap(_cells);
        for (const Cell& cell : old) {
            if (cell.low != 0) {
                _cells[CellOf(cell.low, cell.high)] = cell;
            }
        }
    }

    std::vector<Cell> _cells;
    std::size_t _count = 0;
};

} // namespace engine
