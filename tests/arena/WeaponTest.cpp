// Weapons in the fixture arena: a weapon a bot has held and that went back to
// its pool comes out again as new; two free weapons lying on each other leave
// one in the arena; a circular saw's blade spins while held and stops with
// its holder.

#include "arena/ArenaWorldFixture.h"

#include "arena/SawBladeWeapon.h"

#include "engine/physics/Physics.h"

#include <vector>

using Entity = game::SpawnController::EditorEntityType;
using WeaponKind = game::SpawnController::WeaponType;

namespace {

class WeaponTest : public arenatest::ArenaWorldTest {};

TEST_F(WeaponTest, AWeaponReturnedAndTakenAgainIsAsNew) {
    game::EnemyBot* bot = SpawnBot(Entity::RectangleBot, {0.0f, 0.0f, 0.0f});
    game::Weapon* weapon = SpawnWeapon(WeaponKind::Hammer, {0.0f, 0.0f, 0.0f});
    const engine::Vector3 made = weapon->ScaleSize();
    EXPECT_EQ(weapon->GetTransform().LocalScale(), made);
    ASSERT_TRUE(FramesUntil([&] { return bot->IsWeaponSocketOneOccupied(); }, 0.5f));
    Frames(2);
    EXPECT_EQ(weapon->GetTransform().LocalScale(), made * 0.9f);
    EXPECT_FLOAT_EQ(weapon->WeaponAnimator()->Speed(), 0.35f);
    weapon->StopWeaponsOnDeath();
    EXPECT_FALSE(weapon->Collider()->Enabled());

    world->SetTotalNumOfWeaponsInPlay(1);
    weapon->ReturnToPool();
    EXPECT_EQ(world->TotalNumOfWeaponsInPlay(), 0);
    EXPECT_FALSE(weapon->Object().ActiveInHierarchy());
    EXPECT_EQ(weapon->GetTransform().Parent(),
              pools->ObjectPool(game::PoolType::ObjectType::Hammer)->ContainerTransform.Get());

    game::Weapon* again = SpawnWeapon(WeaponKind::Hammer, {4.0f, 4.0f, 0.0f});
    ASSERT_EQ(again, weapon) << "the pool lends the same hammer";
    Frames(1);
    EXPECT_EQ(again->GetTransform().LocalScale(), made);
    EXPECT_EQ(again->Object().Tag(), "Weapon");
    EXPECT_FALSE(again->WeaponAnimator()->GetBool("isWeaponEquipped"));
    EXPECT_FLOAT_EQ(again->WeaponAnimator()->Speed(), 1.0f);
    EXPECT_TRUE(again->Collider()->Enabled());
    EXPECT_TRUE(again->Object().ActiveInHierarchy());
}

// At a game's end the state's clearing puts the pools away without the
// objects' own returns. A weapon left under a bot that went first comes back
// with that bot in the next game: it belongs to the old game and must not
// lower the new game's count, whichever pool was cleared first.
TEST_F(WeaponTest, TheWeaponsInPlayCountHoldsWhateverOrderThePoolsAreClearedIn) {
    using Pool = game::PoolType::ObjectType;
    for (const bool botsFirst : {true, false}) {
        SCOPED_TRACE(botsFirst ? "bots cleared first" : "weapons cleared first");
        game::EnemyBot* holder = SpawnBot(Entity::VBot, {0.0f, 0.0f, 0.0f});
        game::Weapon* weapon = SpawnWeapon(WeaponKind::Sword, {0.0f, 0.0f, 0.0f});
        world->SetTotalNumOfWeaponsInPlay(1); // as the director counts it
        ASSERT_TRUE(FramesUntil([&] { return holder->IsWeaponSocketOneOccupied(); }, 0.5f));

        world->GameOver();
        for (const Pool pool :
             botsFirst ? std::vector{Pool::VBot, Pool::Sword} : std::vector{Pool::Sword, Pool::VBot}) {
            pools->ReturnAllPooledObjects(pool);
        }
        world->StartGame();
        ASSERT_EQ(world->TotalNumOfWeaponsInPlay(), 0);

        ASSERT_EQ(SpawnBot(Entity::VBot, {0.0f, 0.0f, 0.0f}), holder) << "the pool lends the same bot";
        EXPECT_EQ(world->TotalNumOfWeaponsInPlay(), 0);
        EXPECT_FALSE(weapon->Object().ActiveInHierarchy());
        EXPECT_TRUE(holder->WeaponList().empty());

        // A weapon of this game still counts down when it goes back.
        game::Weapon* current = SpawnWeapon(WeaponKind::Axe, {5.0f, 5.0f, 0.0f});
        world->SetTotalNumOfWeaponsInPlay(1);
        current->ReturnToPool();
        EXPECT_EQ(world->TotalNumOfWeaponsInPlay(), 0);
        holder->ReturnToPool();
        Frames(1);
    }
}

TEST_F(WeaponTest, OfTwoFreeWeaponsLyingOnEachOtherOneStays) {
    world->SetTotalNumOfWeaponsInPlay(2);
    game::Weapon* axe = SpawnWeapon(WeaponKind::Axe, {3.0f, 0.0f, 0.0f});
    game::Weapon* club = SpawnWeapon(WeaponKind::Club, {3.0f, 0.0f, 0.0f});
    Frames(10);
    EXPECT_NE(axe->Object().ActiveInHierarchy(), club->Object().ActiveInHierarchy());
    EXPECT_EQ(world->TotalNumOfWeaponsInPlay(), 1);
}

TEST_F(WeaponTest, AHeldCircularSawSpinsItsBladeUntilItsHolderDies) {
    game::EnemyBot* bot = SpawnBot(Entity::PentagonBot, {0.0f, 0.0f, 0.0f});
    game::Weapon* saw = SpawnWeapon(WeaponKind::CircularSaw, {0.0f, 0.0f, 0.0f});
    auto* blade = saw->Object().GetComponentInChildren<game::SawBladeWeapon>();
    ASSERT_NE(blade, nullptr);
    EXPECT_EQ(blade->ZRotationPerSecond(), 0.0f);
    ASSERT_TRUE(FramesUntil([&] { return bot->IsWeaponSocketOneOccupied(); }, 0.5f));
    EXPECT_EQ(blade->ZRotationPerSecond(), game::SawBladeWeapon::kSpinDegreesPerSecond);
    Frames(6);
    EXPECT_NEAR(blade->ZRotation(), 540.0f * 6.0f / 60.0f, 540.0f / 60.0f);

    // While no game is being played the blade stands still (the fixture's
    // game-over state leaves the arena as it is).
    world->SetGameState(game::WorldController::GameStateType::GameOver);
    const float angle = blade->ZRotation();
    Frames(6);
    EXPECT_EQ(blade->ZRotation(), angle);
    saw->StopWeaponsOnDeath();
    EXPECT_EQ(blade->ZRotationPerSecond(), 0.0f);
    EXPECT_EQ(blade->ZRotation(), 0.0f);
}

} // namespace
