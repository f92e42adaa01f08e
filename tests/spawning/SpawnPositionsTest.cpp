// Where spawns may go: numbered spawn points and the three kinds of area.

#include "spawning/SpawnFixture.h"

#include "engine/Enums.h"

#include <cmath>

using Area = game::SpawnPointAreaType;
using Point = game::EditorSpawnPointType;
using engine::Vector3;

namespace {

class SpawnPositionsTest : public spawntest::SpawnTest {};

// Inside a kind means inside all of its areas at once. (-1.5, 0) is 1.5 from the first circle's
// centre but 2.5 from the second's, so it fails, while (0.5, 0) is 0.5 from both. Edges count for
// the rectangle, whose corner (4, 1) passes; the ring takes its outer corner (5, 3) but not its
// inner edge at x = 4.
TEST_F(SpawnPositionsTest, InsideAnAreaKindMeansInsideEachOfItsAreas) {
    Load("PatternWorld");
    struct Case {
        Area area;
        Vector3 point;
        bool inside;
    };
    // Circles of 2 around (0, 0) and (1, 0); a rectangle 8 x 2; a ring
    // between 10 x 6 and 8 x 6 (left and right bands only).
    const Case cases[] = {
        {Area::Circle, {0.5f, 0.0f, 0.0f}, true},  {Area::Circle, {-1.5f, 0.0f, 0.0f}, false},
        {Area::Circle, {2.9f, 0.0f, 0.0f}, false}, {Area::Rectangle, {4.0f, 1.0f, 0.0f}, true},
        {Area::Rectangle, {4.01f, 0.0f, 0.0f}, false}, {Area::Bounds, {4.5f, 0.0f, 0.0f}, true},
        {Area::Bounds, {5.0f, 3.0f, 0.0f}, true},  {Area::Bounds, {4.0f, 0.0f, 0.0f}, false},
        {Area::Bounds, {0.0f, 0.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::EnumName(c.area)) + " " + std::to_string(c.point.x) + "," +
                     std::to_string(c.point.y));
        EXPECT_EQ(spawner->IsPositionInsideArea(c.area, c.point), c.inside);
    }
}

TEST_F(SpawnPositionsTest, PointsAndAreasGiveThePlacesTheyDescribe) {
    Load("PatternWorld");
    EXPECT_EQ(spawner->GetSpawnPosition(Point::SpawnPoint1), Vector3(-4.0f, 0.0f, 0.0f)) << "no scatter";
    for (Point special : {Point::Player, Point::Transform, Point::AnySpawnPoint, Point::Position}) {
        EXPECT_EQ(spawner->GetSpawnPosition(special), Vector3());
    }
    // Number 9 is past the three spawn points and must give the zero vector.
    EXPECT_EQ(spawner->GetSpawnPosition(game::ToEditorSpawnPoint(game::SpawnPointNumber(9))), Vector3());
    // Positions vary between draws, so the limits have to hold for 200 of them; ASSERT stops at
    // the first bad one.
    for (int draw = 0; draw < 200; ++draw) {
        const Vector3 ring = spawner->GetSpawnPositionFromArea(Area::Bounds);
        ASSERT_GE(std::abs(ring.x), 4.0f) << "equal heights leave only the side bands";
        ASSERT_LE(std::abs(ring.x), 5.0f);
        // The circles overlap only from x = -1 to 2, so the rectangle, from -4 to 4, keeps room on
        // both sides.
        const Vector3 outside = spawner->GetSpawnPositionFromAreaWithExclusion(Area::Rectangle, Area::Circle);
        ASSERT_TRUE(spawner->IsPositionInsideArea(Area::Rectangle, outside));
        ASSERT_FALSE(spawner->IsPositionInsideArea(Area::Circle, outside));
    }
}

TEST_F(SpawnPositionsTest, AreasThatCannotBeMetAreReportedOnceAndEmptyOnesCostNothing) {
    Load("PatternLevels");
    // The rectangle avoids anything within 50: a coin anywhere blocks it all.
    spawner->SpawnEntity(game::EditorEntityType::BoltCoin, {0.0f, 2.0f, 0.0f});
    Frames(1);
    {
        testsupport::LogCapture log;
        spawner->GetSpawnPositionFromAreaWithExclusion(Area::Rectangle, Area::Circle);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    }
    // Drops the first scene; Load then fetches spawner and world again, as the old pointers belong
    // to that scene.
    engine::Engine::Reset();
    Load("ArenaWorld");
    // Subscribed after Load, so only errors from the calls below are counted.
    testsupport::LogCapture log;
    // No areas at all: the zero vector, and no area excluded.
    EXPECT_EQ(spawner->GetSpawnPositionFromAreaWithExclusion(Area::Circle, Area::Rectangle), Vector3());
    // With no areas the answer is false, although "inside each of none" would hold trivially.
    EXPECT_FALSE(spawner->IsPositionInsideArea(Area::Rectangle, Vector3()));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

} // namespace
