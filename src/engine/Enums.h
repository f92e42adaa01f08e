#pragma once
// Names for the values of an enumeration, so data can spell them out
// ("OutBack", "Left|Right") and messages can show them. Described once, at
// type registration:
//
//   DescribeEnum<Ease>({{Ease::Linear, "Linear"}, {Ease::OutBack, "OutBack"}});

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct EnumTable {
    std::vector<std::pair<std::int64_t, std::string>> names;
    bool flags = false;
};
template <class E>
EnumTable& EnumTableOf() {
    static EnumTable table;
    return table;
}
} // namespace detail

// Names an enumeration's values; `flags` lets data combine them ("A|B").
template <class E>
void DescribeEnum(std::initializer_list<std::pair<E, const char*>> values, bool flags = false) {
    auto& table = detail::EnumTableOf<E>();
    table.names.clear();
    for (const auto& [value, name] : values) {
        table.names.emplace_back(static_cast<std::int64_t>(value), name);
    }
    table.flags = flags;
}

// The name a value was described with ("" for one without a name).
template <class E>
const char* EnumName(E value) {
    for (const auto& [v, name] : detail::EnumTableOf<E>().names) {
        if (v == static_cast<std::int64_t>(value)) {
            return name.c_str();
        }
    }
    return "";
}

// The described values in the order they were described.
template <class E>
std::vector<E> EnumValues() {
    std::vector<E> values;
    for (const auto& entry : detail::EnumTableOf<E>().names) {
        values.push_back(static_cast<E>(entry.first));
    }
    return values;
}

} // namespace engine
