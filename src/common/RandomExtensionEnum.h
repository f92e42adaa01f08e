#pragma once
// RandomExtension::UniformDistributionEnum: the engine keeps an enumeration's
// values only in the table it was described with (engine/Enums.h).

#include "RandomExtension.h"

#include "engine/Random.h"
#include "engine/Enums.h"

#include <cassert>
#include <type_traits>

template <class T> T game::RandomExtension::UniformDistributionEnum() {
    static_assert(std::is_enum_v<T>, "UniformDistributionEnum draws a value of an enumeration");
    const auto& names = engine::detail::EnumTableOf<T>().names;
    assert(!names.empty() && "describe the enumeration with engine::DescribeEnum first");
    const int index = engine::Random::Range(0, static_cast<int>(names.size()));
    return static_cast<T>(names[static_cast<std::size_t>(index)].first);
}
