#pragma once
// A set of the 32 object layers, as ray casts and overlap queries take it. In
// data a mask is a whole number (bit n = layer n; -1 is every layer) or a list
// of layer names ("layers" of settings/Physics.json or Physics2D::SetLayerName).


#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    std::uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(std::uint32_t bits) : value(bits) {}   // NOLINT: masks are written as numbers
    constexpr operator std::uint32_t() const { return value; } // NOLINT: and used as numbers

    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask Nothing() { return LayerMask(0u); }
    static constexpr LayerMask Of(int layer) {
        return layer >= 0 && layer < 32 ? LayerMask(1u << layer) : LayerMask(0u);
    }
    constexpr bool Contains(int layer) const { return (value & Of(layer).value) != 0; }

    // The layer with this name, or -1.
    static int NameToLayer(std::string_view name);
    // The layer's name; empty when it has none.
    static const std::string& LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
};

class ReadContext;
class CloneContext;
class DataNode;
class DataWriter;
template <class T, class Enable> struct FieldTraits;

// Lets components and records declare LayerMask fields.
template <> struct FieldTraits<LayerMask, void> {
    static void Read(const DataNode& json, LayerMask& out, ReadContext& context);
    static void Write(const LayerMask& in, DataWriter json);
    static void Copy(const LayerMask& source, LayerMask& destination, const CloneContext&) {
        destination = source;
    }
};

} // namespace engine
