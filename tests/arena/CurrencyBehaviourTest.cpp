// The bolt coin in the fixture arena (warning at 1 s, gone at 2 s): it expires
// with the Despawn effect and goes back to its pool; the player's robot
// driving over it collects exactly one coin, saved at once.

#include "arena/ArenaWorldFixture.h"

#include "arena/CurrencyBehaviour.h"
#include "save/SaveFile.h"

#include "engine/physics/Physics.h"

using Entity = game::SpawnController::EditorEntityType;
using game::PoolType::EffectType;
using game::PoolType::ObjectType;

namespace {

class CurrencyBehaviourTest : public arenatest::ArenaWorldTest {
protected:
    game::CurrencyBehaviour* SpawnCoin(engine::Vector3 at) {
        // The coin is read back as the container's last child, so the spawn has to succeed for the
        // lookup below to be valid.
        spawner->SpawnEntity(Entity::BoltCoin, at);
        return spawner->SpawnedEntityContainer()
            ->Children()
            .back()
            ->Object()
            .GetComponent<game::CurrencyBehaviour>();
    }
    engine::ParticleSystem* Effect(EffectType type) const {
        // Looks at the first particle system in the effect's pool, which is the one a single
        // effect is expected to use. A test that plays the same effect twice may need another
        // entry.
        return pools->EffectPool(type)->ParticleSystemList.front().Get();
    }
};

TEST_F(CurrencyBehaviourTest, ACoinWarnsThenExpiresWithTheDespawnEffectAndGoesBackToItsPool) {
    const engine::Vector3 at{2.0f, 3.0f, 0.0f};
    game::CurrencyBehaviour* coin = SpawnCoin(at);
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(coin->IsCoinSpawned());
    auto* animator = coin->GetComponent<engine::Animator>();
    // 54 frames are 0.9 seconds, just short of the warning at 1 second; the 9 frames after the
    // check bring it to 63, or 1.05 seconds, just past it.
    Frames(54);
    EXPECT_FALSE(animator->GetBool("isCoinDespawning"));
    Frames(9);
    EXPECT_TRUE(animator->GetBool("isCoinDespawning"));
    EXPECT_TRUE(coin->Object().ActiveInHierarchy());

    // About 0.95 seconds remain until the coin expires at 2 seconds, and the limit of 1.2 seconds
    // leaves some slack.
    ASSERT_TRUE(FramesUntil([&] { return !coin->Object().ActiveInHierarchy(); }, 1.2f));
    EXPECT_FALSE(coin->IsCoinSpawned());
    // The coin is reused from its pool, so the timer has to be back at zero or its next life would
    // be shorter.
    EXPECT_EQ(coin->CoinLifeTimer(), 0.0f);
    EXPECT_EQ(coin->GetTransform().Parent(),
              pools->ObjectPool(ObjectType::BoltCoin)->ContainerTransform.Get());
    EXPECT_TRUE(Effect(EffectType::Despawn)->IsPlaying(engine::ParticleSystem::ChildSystems::Include));
    EXPECT_EQ(Effect(EffectType::Despawn)->GetTransform().Position(), at);
    EXPECT_EQ(game::SaveGameController::Instance()->SaveGameData().Coin, 0);
}

TEST_F(CurrencyBehaviourTest, ThePlayersRobotCollectsOneCoinSavedAtOnce) {
    // Two colliders on the robot touch the coin in the same step.
    engine::SceneObject* robot = engine::SceneObject::Create("Player");
    robot->SetTag("Player");
    robot->AddComponent<engine::Rigidbody2D>();
    robot->AddComponent<engine::CircleCollider2D>();
    robot->AddComponent<engine::BoxCollider2D>();
    robot->GetTransform().SetPosition({-4.0f, 0.0f, 0.0f});
    Frames(1);

    game::CurrencyBehaviour* coin = SpawnCoin({-4.0f, 0.0f, 0.0f});
    ASSERT_TRUE(FramesUntil([&] { return !coin->Object().ActiveInHierarchy(); }, 0.5f));
    // The extra frames give the robot's second collider time to be counted too; a coin collected
    // once per collider would show as 2 below.
    Frames(5);
    EXPECT_EQ(game::SaveGameController::Instance()->SaveGameData().Coin, 1);
    // The file is read back after pending saves are done; reading earlier could find the old
    // contents.
    ASSERT_TRUE(game::SaveGameController::Instance()->WaitForSaves());
    const game::SaveGameData saved = game::SaveFile::FromText(ReadFile(dataDir / "GameData.dat"));
    EXPECT_EQ(saved.Coin, 1);
    EXPECT_TRUE(Effect(EffectType::Poof)->IsPlaying(engine::ParticleSystem::ChildSystems::Include));
    // Collecting and expiring both return the coin to its pool, so the effect that plays is what
    // tells the two endings apart.
    EXPECT_FALSE(Effect(EffectType::Despawn)->IsPlaying(engine::ParticleSystem::ChildSystems::Include));
    EXPECT_EQ(coin->GetTransform().Parent(),
              pools->ObjectPool(ObjectType::BoltCoin)->ContainerTransform.Get());
}

} // namespace
