/*
 * Gives the spawner's enumerations the text names by which data refers to them. Short enumerations
 * list their names outright, while the numbered ones go through DescribeNumbered(), which
 * generates fifty names from a prefix and a first value. The counts and the first value come from
 * the header's constants, which its conversion helpers share.
 */
#include "SpawnEnums.h"

#include "engine/Reflect.h"

#include <string>

namespace game {

namespace {

// Numbered values are named "<prefix>1" … "<prefix><count>" from `first` on.
template <class E> void DescribeNumbered(const char* prefix, int count, int first,
                                         std::initializer_list<std::pair<E, const char*>> special = {}) {
    // The special names are described first; the numbered ones are then appended to the same
    // table.
    engine::DescribeEnum<E>(special);
    auto& names = engine::detail::EnumTableOf<E>().names;
    for (int number = 1; number <= count; ++number) {
        // With first = 4, number 1 gives the value 4 and "SpawnPoint1", and number 50 gives 53 and
        // "SpawnPoint50".
        names.emplace_back(first + number - 1, prefix + std::to_string(number));
    }
}

} // namespace

void DescribeSpawnEnums() {
    DescribeNumbered<SpawnPointType>("SpawnPoint", kNumberedSpawnPointCount, 0);
    // The special places hold the values 0 to 3, so numbering starts at 4. "SpawnPoint1" is
    // therefore 4 here but 0 in SpawnPointType; convert between the two with the header's helpers,
    // not with a plain cast.
    DescribeNumbered<EditorSpawnPointType>("SpawnPoint", kNumberedSpawnPointCount, kFirstNumberedSpawnPoint,
                                           {{EditorSpawnPointType::Player, "Player"},
                                            {EditorSpawnPointType::Transform, "Transform"},
                                            {EditorSpawnPointType::AnySpawnPoint, "AnySpawnPoint"},
                                            {EditorSpawnPointType::Position, "Position"}});
    DescribeNumbered<PatternType>("Pattern", kPatternTypeCount, 0);
    engine::DescribeEnum<SpawnPointAreaType>({{SpawnPointAreaType::Circle, "Circle"},
                                              {SpawnPointAreaType::Rectangle, "Rectangle"},
                                              {SpawnPointAreaType::Bounds, "Bounds"}});
    engine::DescribeEnum<PatternSpawnPointType>(
        {{PatternSpawnPointType::SpawnPoint, "SpawnPoint"}, {PatternSpawnPointType::SpawnPointArea, "SpawnPointArea"}});
    engine::DescribeEnum<PatternDestinationPointType>(
        {{PatternDestinationPointType::SpawnPoint, "SpawnPoint"}, {PatternDestinationPointType::Custom, "Custom"}});
    engine::DescribeEnum<DifficultyType>({{DifficultyType::Score, "Score"}, {DifficultyType::Level, "Level"}});
    engine::DescribeEnum<DifficultyLevelType>({{DifficultyLevelType::Easy, "Easy"},
                                               {DifficultyLevelType::EasyMedium, "EasyMedium"},
                                               {DifficultyLevelType::Medium, "Medium"},
                                               {DifficultyLevelType::MediumHard, "MediumHard"},
                                               {DifficultyLevelType::Hard, "Hard"}});
}

} // namespace game
