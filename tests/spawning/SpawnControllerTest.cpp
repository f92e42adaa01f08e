// Spawning entities and weapons from their pools into the container.

#include "arena/ArenaWorldFixture.h"

#include "arena/CurrencyBehaviour.h"

#include <cmath>

using Entity = game::SpawnController::EditorEntityType;
using WeaponKind = game::SpawnController::WeaponType;

namespace {

// Spawns entities and weapons at given positions and then inspects what stands in the container,
// in spawning order. One test expects each object to be placed without an error in the log; the
// other asks for more than a pool holds and expects neither an object nor a message.
class SpawnControllerTest : public arenatest::ArenaWorldTest {};

TEST_F(SpawnControllerTest, SpawnedThingsAreSwitchedOnInTheContainerWhereAsked) {
    testsupport::LogCapture log;
    spawner->SpawnEntity(Entity::BoltCoin, {1.0f, 2.0f, 0.0f});
    spawner->SpawnEntity(Entity::Any, {0.0f, 0.0f, 0.0f});
    for (int i = 0; i < 20; ++i) {
        // i % 7 runs from 0 to 6, so the cast gives the values 1 to 7, nearly three times over.
        spawner->SpawnWeapon(static_cast<WeaponKind>(1 + i % 7), {static_cast<float>(i), 5.0f, 0.0f});
    }
    const std::vector<engine::SceneObject*> spawned = Spawned();
    // One coin and twenty weapons: asking for Any adds nothing.
    ASSERT_EQ(spawned.size(), 21u);
    EXPECT_NE(spawned[0]->GetComponent<game::CurrencyBehaviour>(), nullptr);
    EXPECT_EQ(spawned[0]->GetTransform().Position(), engine::Vector3(1.0f, 2.0f, 0.0f));
    for (std::size_t i = 1; i < spawned.size(); ++i) {
        const float z = spawned[i]->GetTransform().EulerAngles().z;
        // Euler angles read back within a turn; the draw was a whole degree.
        EXPECT_NEAR(z, std::round(z), 1e-3f) << spawned[i]->Name();
        // The coin holds index 0, so weapon number i - 1 is found at index i.
        EXPECT_EQ(spawned[i]->GetTransform().Position(),
                  engine::Vector3(static_cast<float>(i - 1), 5.0f, 0.0f));
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(SpawnControllerTest, AnExhaustedPoolSpawnsNothingAndSaysNothing) {
    testsupport::LogCapture log;
    spawner->SpawnEntity(Entity::OctagonBot, {0.0f, 0.0f, 0.0f});
    spawner->SpawnEntity(Entity::OctagonBot, {3.0f, 0.0f, 0.0f});
    EXPECT_EQ(SpawnedWith<game::EnemyBot>().size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0);
}

} // namespace
