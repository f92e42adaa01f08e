/*
 * Turns layer names and data values into 32-bit masks. Names are looked up in the physics world at
 * the moment of the call, so a mask built before a layer is renamed keeps its old bits. Data may
 * hold a number or a list of names, but writing gives a number in both cases.
 */
#include "engine/physics/LayerMask.h"

#include "engine/Reflect.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

int LayerMask::NameToLayer(std::string_view name) {
    return PhysicsWorld::Get().NameToLayer(name);
}

const std::string& LayerMask::LayerToName(int layer) {
    return PhysicsWorld::Get().LayerName(layer);
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (const std::string_view name : names) {
        // An unknown name gives -1, which Of turns into an empty mask, so the OR changes nothing.
        mask.value |= Of(NameToLayer(name)).value;
    }
    return mask;
}

void FieldTraits<LayerMask, void>::Read(const DataNode& json, LayerMask& out, ReadContext& context) {
    if (json.IsInteger()) {
        const std::optional<std::int64_t> read = json.Int64();
        // An integer that yields no 64-bit value becomes -2, just below the accepted range, so the
        // next check reports it too.
        const std::int64_t bits = read.value_or(-2);
        if (bits < -1 || bits > 0xFFFFFFFFll) {
            context.Fail("expected a layer mask (-1 for every layer, or 0 to 4294967295), got " +
                         json.Dump());
        }
        // The cast wraps -1 to 0xFFFFFFFF, which sets all 32 bits.
        out = LayerMask(static_cast<std::uint32_t>(bits));
        return;
    }
    if (!json.IsArray()) {
        context.Fail("expected a layer mask: a whole number or a list of layer names, got " + json.Dump());
    }
    LayerMask mask;
    for (const DataNode name : json) {
        if (!name.IsString()) {
            context.Fail("expected layer names, got " + name.Dump());
        }
        const int layer = LayerMask::NameToLayer(name.String());
        // Unlike GetMask, data with an unknown name is reported instead of being skipped.
        if (layer < 0) {
            context.Fail("unknown layer '" + name.String() + "'");
        }
        mask.value |= LayerMask::Of(layer).value;
    }
    out = mask;
}

void FieldTraits<LayerMask, void>::Write(const LayerMask& in, DataWriter json) {
    json.SetUnsigned(in.value);
}

} // namespace engine
