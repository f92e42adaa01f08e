#pragma once
// One effect pool: copies of a particle effect that stay active and are
// played where they are needed. Effect pools always grow; CanGrow is kept for
// the designer and not consulted. The last three members are filled by
// PoolController at every start-up and are not read from data.

#include "PoolType.h"

#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/particles/Particles.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
template <class T> class FieldListBuilder;
}

namespace game {

struct PooledEffectData {
    engine::Ref<engine::SceneObject> EffectTemplate;
    // For the designer only.
    std::string Name;
    PoolType::EffectType Type = PoolType::EffectType::Unassigned;
    // Copies made at start-up; at least 1.
    std::int32_t Amount = 1;
    bool CanGrow = true;

    engine::Ref<engine::Transform> ContainerTransform;
    // The particle system and the transform of every effect object, in the
    // order they were made; the two lists have the same length.
    std::vector<engine::Ref<engine::ParticleSystem>> ParticleSystemList;
    std::vector<engine::Ref<engine::Transform>> ParticleTransformList;

    static void Describe(engine::FieldListBuilder<PooledEffectData>& fields);
};

} // namespace game
