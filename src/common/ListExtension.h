#pragma once
// Small list helpers. The random picks draw from the engine's shared
// generator, so a seeded run picks the same entries every time.

#include "engine/Random.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace game {

class ListExtension {
public:
    ListExtension() = delete;

    template <class T> static void SortHighestToLowest(std::vector<T>& list) {
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, std::int32_t>,
                      "sorts floats or 32-bit integers");
        std::sort(list.begin(), list.end());
        std::reverse(list.begin(), list.end());
    }

    template <class T> static void SortLowestToHighest(std::vector<T>& list) {
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, std::int32_t>,
                      "sorts floats or 32-bit integers");
        std::sort(list.begin(), list.end());
    }

    template <class T> static void AddToFront(std::vector<T>& list, T item) {
        list.insert(list.begin(), std::move(item));
    }

    // Only for 0 < index < count; anything else leaves the list as it is.
    template <class T> static void MoveItemAtIndexToFront(std::vector<T>& list, int index) {
        if (index <= 0 || static_cast<std::size_t>(index) >= list.size()) {
            return;
        }
        std::rotate(list.begin(), list.begin() + index, list.begin() + index + 1);
    }

    template <class T> static void RemoveAtEnd(std::vector<T>& list) {
        assert(!list.empty() && "RemoveAtEnd needs an entry to remove");
        if (!list.empty()) {
            list.pop_back();
        }
    }

    // The element type's empty value for an empty list.
    template <class T> static T GetRandomItem(const std::vector<T>& list) {
        if (list.empty()) {
            return T{};
        }
        return list[RandomIndex(list.size())];
    }

    template <class T> static T GetAndRemoveRandomItem(std::vector<T>& list) {
        if (list.empty()) {
            return T{};
        }
        const std::size_t index = RandomIndex(list.size());
        T item = std::move(list[index]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        return item;
    }

    template <class T> static T GetAndReplaceRandomItem(std::vector<T>& list, T itemToReplace) {
        if (list.empty()) {
            return T{};
        }
        const std::size_t index = RandomIndex(list.size());
        T item = std::move(list[index]);
        list[index] = std::move(itemToReplace);
        return item;
    }

    // 0 for an empty list as well as for the first entry: check the count
    // first where the two must be told apart.
    template <class T> static int GetIndexOfRemovedRandomItem(std::vector<T>& list) {
        if (list.empty()) {
            return 0;
        }
        const std::size_t index = RandomIndex(list.size());
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        return static_cast<int>(index);
    }

private:
    static std::size_t RandomIndex(std::size_t count) {
        return static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(count)));
    }
};

} // namespace game
