#include "SpawningTypes.h"

#include "EntityAsset.h"
#include "SpawnController.h"

#include "engine/Reflect.h"

namespace game {

void RegisterSpawningTypes() {
    using Spawn = SpawnController;
    engine::DescribeEnum<Spawn::EditorEntityType>({{Spawn::EditorEntityType::Any, "Any"},
                                                   {Spawn::EditorEntityType::BulletBot, "BulletBot"},
                                                   {Spawn::EditorEntityType::BunnyBot, "BunnyBot"},
                                                   {Spawn::EditorEntityType::CircleBot, "CircleBot"},
                                                   {Spawn::EditorEntityType::OctagonBot, "OctagonBot"},
                                                   {Spawn::EditorEntityType::PentagonBot, "PentagonBot"},
                                                   {Spawn::EditorEntityType::RectangleBot, "RectangleBot"},
                                                   {Spawn::EditorEntityType::SpearheadBot, "SpearheadBot"},
                                                   {Spawn::EditorEntityType::TriangleBot, "TriangleBot"},
                                                   {Spawn::EditorEntityType::VBot, "VBot"},
                                                   {Spawn::EditorEntityType::BoltCoin, "BoltCoin"}});
    engine::DescribeEnum<Spawn::WeaponType>({{Spawn::WeaponType::Any, "Any"},
                                             {Spawn::WeaponType::Axe, "Axe"},
                                             {Spawn::WeaponType::CircularSaw, "CircularSaw"},
                                             {Spawn::WeaponType::Club, "Club"},
                                             {Spawn::WeaponType::Hammer, "Hammer"},
                                             {Spawn::WeaponType::MorningStar, "MorningStar"},
                                             {Spawn::WeaponType::Scythe, "Scythe"},
                                             {Spawn::WeaponType::Sword, "Sword"}});
    engine::TypeRegistry::Register<EntityAsset>();
    engine::TypeRegistry::Register<SpawnController>();
}

} // namespace game
