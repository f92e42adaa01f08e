#pragma once
// One object pool: arena entities whose template carries a PooledObject. An
// object pool grows only when its flags allow it, and a pool may keep out of
// the family-wide return. The last two members are filled by PoolController
// at every start-up and are not read from data.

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

struct PooledObjectData {
    enum class PooledObjectFlags : std::uint32_t {
        ExcludeFromReturnAllObjects = 1,
        CanGrow = 2,
    };

    engine::Ref<engine::SceneObject> ObjectTemplate;
    // For the designer only.
    std::string Name;
    PoolType::ObjectType Type = PoolType::ObjectType::Unassigned;
    // The editor's note on whether the template carries a PooledObject; the
    // game checks the template itself when the collection loads.
    std::string HasPooledObjectScript = "Unchecked";
    PooledObjectFlags ConfigurationFlags{};
    // Copies made at start-up; at least 1.
    std::int32_t Amount = 1;

    engine::Ref<engine::Transform> ContainerTransform;
    // Every object this pool ever made, in the order it made them.
    std::vector<engine::Ref<engine::SceneObject>> PooledObjectList;

    bool HasFlag(PooledObjectFlags flag) const {
        return (static_cast<std::uint32_t>(ConfigurationFlags) & static_cast<std::uint32_t>(flag)) != 0;
    }

    static void Describe(engine::FieldListBuilder<PooledObjectData>& fields);
};

} // namespace game
