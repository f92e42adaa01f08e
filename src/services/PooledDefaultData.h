#pragma once
// One default pool: which template it copies, how many copies it makes at
// start-up and whether an empty pool may make another. The last two members
// are filled by PoolController at every start-up and are not read from data.

#include "PoolType.h"

#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
template <class T> class FieldListBuilder;
}

namespace game {

struct PooledDefaultData {
    engine::Ref<engine::SceneObject> ObjectTemplate;
    // For the designer only.
    std::string Name;
    PoolType::DefaultType Type = PoolType::DefaultType::AudioSource;
    // Copies made at start-up; at least 1.
    std::int32_t Amount = 1;
    bool CanGrow = true;

    engine::Ref<engine::Transform> ContainerTransform;
    // Every object this pool ever made, in the order it made them.
    std::vector<engine::Ref<engine::SceneObject>> PooledObjectList;

    static void Describe(engine::FieldListBuilder<PooledDefaultData>& fields);
};

} // namespace game
