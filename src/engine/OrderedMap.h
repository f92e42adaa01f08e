#pragma once
// A map that keeps the order its entries were given in (the designer's order
// in data, where it is a list of {"key": k, "value": v}). Lookups walk the
// list: these maps hold a handful of entries.

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

template <class K, class V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;

    V* Find(const K& key) {
        for (auto& entry : _entries) {
            if (entry.first == key) {
                return &entry.second;
            }
        }
        return nullptr;
    }
    const V* Find(const K& key) const {
        for (const auto& entry : _entries) {
            if (entry.first == key) {
                return &entry.second;
            }
        }
        return nullptr;
    }
    bool Contains(const K& key) const { return Find(key) != nullptr; }
    V& operator[](const K& key) {
        if (V* v = Find(key)) {
            return *v;
        }
        _entries.emplace_back(key, V{});
        return _entries.back().second;
    }
    std::size_t Size() const { return _entries.size(); }
    auto begin() { return _entries.begin(); }
    auto end() { return _entries.end(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    std::vector<Entry>& Entries() { return _entries; }
    const std::vector<Entry>& Entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
};

} // namespace engine
