#pragma once
// The spawner's enumerations (SpawnController::SpawnPointType and the rest).
// They live here, below the spawner, so the pattern records and the
// behaviour data (whose target may be a spawn point) can name them. The numbered ones have fifty values: their data names are
// generated ("SpawnPoint1" … "SpawnPoint50", "Pattern1" … "Pattern50") and
// code reaches the values in between through the helpers below.

namespace game {

// A numbered spawn point: its number less one.
enum class SpawnPointType { SpawnPoint1 = 0, SpawnPoint50 = 49 };

// A place named by a pattern: a special place, or a numbered spawn point at
// its SpawnPointType plus kFirstNumberedSpawnPoint.
enum class EditorSpawnPointType {
    Player = 0,
    Transform = 1,
    AnySpawnPoint = 2,
    Position = 3,
    SpawnPoint1 = 4,
    SpawnPoint50 = 53,
};

enum class SpawnPointAreaType { Circle = 0, Rectangle = 1, Bounds = 2 };

// A pattern's key: its number less one.
enum class PatternType { Pattern1 = 0, Pattern50 = 49 };

enum class PatternSpawnPointType { SpawnPoint = 0, SpawnPointArea = 1 };
// Declared for designers; the spawner does not read it.
enum class PatternDestinationPointType { SpawnPoint = 0, Custom = 1 };
enum class DifficultyType { Score = 0, Level = 1 };
enum class DifficultyLevelType { Easy = 0, EasyMedium = 1, Medium = 2, MediumHard = 3, Hard = 4 };

inline constexpr int kNumberedSpawnPointCount = 50;
inline constexpr int kPatternTypeCount = 50;
inline constexpr int kFirstNumberedSpawnPoint = 4;

// SpawnPointN for n = 1 … 50.
constexpr SpawnPointType SpawnPointNumber(int number) { return static_cast<SpawnPointType>(number - 1); }
constexpr PatternType PatternNumber(int number) { return static_cast<PatternType>(number - 1); }
// 1 … 50.
constexpr int NumberOf(SpawnPointType type) { return static_cast<int>(type) + 1; }
constexpr int NumberOf(PatternType type) { return static_cast<int>(type) + 1; }

constexpr EditorSpawnPointType ToEditorSpawnPoint(SpawnPointType type) {
    return static_cast<EditorSpawnPointType>(static_cast<int>(type) + kFirstNumberedSpawnPoint);
}
constexpr bool IsNumberedSpawnPoint(EditorSpawnPointType type) {
    return static_cast<int>(type) >= kFirstNumberedSpawnPoint &&
           static_cast<int>(type) < kFirstNumberedSpawnPoint + kNumberedSpawnPointCount;
}
// Only for numbered spawn points.
constexpr SpawnPointType ToSpawnPoint(EditorSpawnPointType type) {
    return static_cast<SpawnPointType>(static_cast<int>(type) - kFirstNumberedSpawnPoint);
}

// Names the enumerations for the data loader.
void DescribeSpawnEnums();

} // namespace game
