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
        mask.value |= Of(NameToLayer(name)).value;
    }
    return mask;
}

void FieldTraits<LayerMask, void>::Read(const Json& json, LayerMask& out, ReadContext& context) {
    if (json.is_number_integer()) {
        const std::int64_t bits = json.get<std::int64_t>();
        if (bits < -1 || bits > 0xFFFFFFFFll) {
            context.Fail("expected a layer mask (-1 for every layer, or 0 to 4294967295), got " +
                         json.dump());
        }
        out = LayerMask(static_cast<std::uint32_t>(bits));
        return;
    }
    if (!json.is_array()) {
        context.Fail("expected a layer mask: a whole number or a list of layer names, got " + json.dump());
    }
    LayerMask mask;
    for (const Json& name : json) {
        if (!name.is_string()) {
            context.Fail("expected layer names, got " + name.dump());
        }
        const int layer = LayerMask::NameToLayer(name.get<std::string>());
        if (layer < 0) {
            context.Fail("unknown layer '" + name.get<std::string>() + "'");
        }
        mask.value |= LayerMask::Of(layer).value;
    }
    out = mask;
}

void FieldTraits<LayerMask, void>::Write(const LayerMask& in, Json& json) {
    json = in.value;
}

} // namespace engine
