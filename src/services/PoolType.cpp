#include "PoolType.h"

#include "engine/Reflect.h"

namespace game::PoolType {

void DescribeEnums() {
    engine::DescribeEnum<DefaultType>({{DefaultType::AudioSource, "AudioSource"},
                                       {DefaultType::MissionCoin, "MissionCoin"},
                                       {DefaultType::TextEffect, "TextEffect"},
                                       {DefaultType::DrawnLine, "DrawnLine"},
                                       {DefaultType::PatternSpawnTimer, "PatternSpawnTimer"}});
    engine::DescribeEnum<ObjectType>({{ObjectType::Unassigned, "Unassigned"},
                                      {ObjectType::Axe, "Axe"},
                                      {ObjectType::BoltCoin, "BoltCoin"},
                                      {ObjectType::BulletBot, "BulletBot"},
                                      {ObjectType::BunnyBot, "BunnyBot"},
                                      {ObjectType::CircleBot, "CircleBot"},
                                      {ObjectType::CircularSaw, "CircularSaw"},
                                      {ObjectType::Club, "Club"},
                                      {ObjectType::Hammer, "Hammer"},
                                      {ObjectType::MorningStar, "MorningStar"},
                                      {ObjectType::OctagonBot, "OctagonBot"},
                                      {ObjectType::PentagonBot, "PentagonBot"},
                                      {ObjectType::RectangleBot, "RectangleBot"},
                                      {ObjectType::Scythe, "Scythe"},
                                      {ObjectType::SpearheadBot, "SpearheadBot"},
                                      {ObjectType::Sword, "Sword"},
                                      {ObjectType::TriangleBot, "TriangleBot"},
                                      {ObjectType::VBot, "VBot"}});
    engine::DescribeEnum<EffectType>({{EffectType::Unassigned, "Unassigned"},
                                      {EffectType::Despawn, "Despawn"},
                                      {EffectType::Poof, "Poof"}});
}

} // namespace game::PoolType
