#pragma once
// The contact tracker's records by their pair of colliders: the latest record
// of each pair, found in constant time, so that a begin or an end costs the
// same with ten touches as with ten thousand. Cleared in one go whenever the
// records are packed again. Internal to the physics module.

#include <cstdint>
#include <vector>

namespace engine {

class Collider2D;

class OpenPairs {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    OpenPairs() { _cells.resize(1024); }

    // The record last given for the pair, or kNone.
    std::uint32_t Find(const Collider2D* a, const Collider2D* b) const {
        const Cell& cell = _cells[CellOf(a, b)];
        return cell.stamp == _stamp ? cell.record : kNone;
    }
    // Makes `record` the pair's.
    void Set(const Collider2D* a, const Collider2D* b, std::uint32_t record) {
        Cell& cell = _cells[CellOf(a, b)];
        if (cell.stamp != _stamp) {
            cell = Cell{Low(a, b), High(a, b), record, _stamp};
            _used++;
        } else {
            cell.record = record;
        }
    }
    // Whether one more pair would fill the table past half; then it grows,
    // empty, and the owner gives it all its pairs again.
    bool Full() const { return 2 * (_used + 1) > _cells.size(); }
    void Grow() {
        _cells.assign(_cells.size() * 2, Cell{});
        _stamp = 1;
        _used = 0;
    }
    void Clear() {
        _used = 0;
        if (++_stamp == 0) { // after four billion clears, really empty the cells
            _cells.assign(_cells.size(), Cell{});
            _stamp = 1;
        }
    }

private:
    struct Cell {
        const Collider2D* low = nullptr;
        const Collider2D* high = nullptr;
        std::uint32_t record = kNone;
        std::uint32_t stamp = 0; // a cell of an earlier stamp is empty
    };

    static const Collider2D* Low(const Collider2D* a, const Collider2D* b) { return a < b ? a : b; }
    static const Collider2D* High(const Collider2D* a, const Collider2D* b) { return a < b ? b : a; }

    // The cell holding the pair, or the empty one where it would go.
    std::size_t CellOf(const Collider2D* a, const Collider2D* b) const {
        const Collider2D* low = Low(a, b);
        const Collider2D* high = High(a, b);
        const auto x = reinterpret_cast<std::uintptr_t>(low);
        const auto y = reinterpret_cast<std::uintptr_t>(high);
        const std::uint64_t mixed = (x * 0x9E3779B97F4A7C15ull) ^ (y * 0xC2B2AE3D27D4EB4Full);
        const std::size_t mask = _cells.size() - 1;
        for (std::size_t cell = static_cast<std::size_t>(mixed >> 24) & mask;; cell = (cell + 1) & mask) {
            const Cell& c = _cells[cell];
            if (c.stamp != _stamp || (c.low == low && c.high == high)) {
                return cell;
            }
        }
    }

    std::vector<Cell> _cells; // open addressing, a power of two long
    std::uint32_t _stamp = 1;
    std::size_t _used = 0;
};

} // namespace engine
