// Enemy bots in the fixture arena: the player's weapon finishes a bot for 1
// point (3 with two sockets) and the bot's death animation sends it back to
// its pool; another bot's weapon wears a bot down for nothing; a bot's own
// weapon never counts.

#include "arena/ArenaWorldFixture.h"

#include "arena/PlayerController.h"

#include "engine/Enums.h"
#include "engine/physics/Physics.h"

using game::EnemyBot;
using Entity = game::SpawnController::EditorEntityType;
using WeaponKind = game::SpawnController::WeaponType;
using engine::Vector3;

namespace {

class EnemyBotTest : public arenatest::ArenaWorldTest {};

TEST_F(EnemyBotTest, APlayerWeaponFinishingABotScoresByItsSocketsAndTheBotGoesBackToItsPool) {
    struct Case {
        Entity kind;
        int sockets;
        int points;
    };
    for (const Case c : {Case{Entity::PentagonBot, 1, 1}, Case{Entity::RectangleBot, 2, 3}}) {
        SCOPED_TRACE(engine::EnumName(c.kind));
        world->SetTotalNumOfBotsInPlay(1);
        world->SetIsBotSpawned(Entity::PentagonBot, true);
        world->SetIsBotSpawned(Entity::RectangleBot, true);
        const int scoreBefore = Score();
        EnemyBot* bot = SpawnBot(c.kind, {0.0f, 0.0f, 0.0f});
        ASSERT_NE(bot, nullptr);
        ASSERT_EQ(bot->SocketCount(), c.sockets);
        game::Weapon* weapon = SpawnWeapon(WeaponKind::Sword, {0.0f, 0.0f, 0.0f});
        weapon->Object().SetTag("Player Weapon");

        // The count climbs one hit at a time, each hit state ended by the hit animation.
        ASSERT_TRUE(FramesUntil([&] { return bot->NumHitsTaken() >= 1.0f; }, 1.0f));
        EXPECT_TRUE(bot->IsEnemyBotHit());
        ASSERT_TRUE(FramesUntil([&] { return bot->IsEnemyBotDead(); }, 3.0f));
        EXPECT_EQ(bot->NumHitsTaken(), bot->MaxNumHitsTaken());
        EXPECT_EQ(Score(), scoreBefore + c.points);
        EXPECT_FALSE(bot->ParentCollider()->Enabled());

        ASSERT_TRUE(FramesUntil([&] { return !bot->Object().ActiveInHierarchy(); }, 2.0f));
        EXPECT_EQ(Score(), scoreBefore + c.points) << "scored once";
        EXPECT_EQ(bot->GetTransform().Parent(), pools->ObjectPool(bot->BotType())->ContainerTransform.Get());
        // Not a bot the director sent: its counters stay as they were.
        EXPECT_EQ(world->TotalNumOfBotsInPlay(), 1);
        EXPECT_TRUE(world->IsBotSpawned(Entity::PentagonBot) && world->IsBotSpawned(Entity::RectangleBot));
        weapon->ReturnToPool();
        Frames(1);
    }
}

TEST_F(EnemyBotTest, AnotherBotsWeaponWearsABotDownForNothingAndNeverHurtsItsHolder) {
    EnemyBot* holder = SpawnBot(Entity::VBot, {0.0f, 0.0f, 0.0f});
    game::Weapon* weapon = SpawnWeapon(WeaponKind::Sword, {0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(FramesUntil([&] { return holder->IsWeaponSocketOneOccupied(); }, 0.5f));
    ASSERT_EQ(holder->WeaponList().size(), 1u);
    EXPECT_EQ(holder->WeaponList()[0].Get(), weapon);
    EXPECT_EQ(weapon->Object().Tag(), "Enemy Weapon");
    EXPECT_FALSE(holder->IsWeaponSocketTwoOccupied());
    EXPECT_TRUE(weapon->WeaponAnimator()->GetBool("isWeaponEquipped"));

    // The victim stands in the sword's reach, clear of the holder's body.
    const Vector3 socket = weapon->GetTransform().Parent()->Position();
    EnemyBot* victim = SpawnBot(Entity::PentagonBot, socket + Vector3(0.0f, 1.0f, 0.0f));
    const int scoreBefore = Score();
    ASSERT_TRUE(FramesUntil([&] { return victim->IsEnemyBotDead(); }, 4.0f));
    EXPECT_EQ(Score(), scoreBefore);
    ASSERT_TRUE(FramesUntil([&] { return !victim->Object().ActiveInHierarchy(); }, 2.0f));

    Frames(60);
    EXPECT_EQ(holder->NumHitsTaken(), 0.0f);
    EXPECT_FALSE(holder->IsEnemyBotHit());
    EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(holder->ParentCollider(), weapon->Collider()));
}

// A pooled bot takes the arena's edges from the player's robot. It appears
// outside the walls, so the edges hold it only once it has driven in; after
// that a push never gets it out.
TEST_F(EnemyBotTest, ABotKeepsInsideTheArenaEdgesOnceItHasDrivenIn) {
    // The player sits in a corner of its own; its edges are x and y ±28.
    engine::Instantiate(*engine::Assets::LoadTemplate("templates/player/BoundedPlayer.json"));
    Frames(1);
    ASSERT_NE(game::PlayerController::Instance(), nullptr);
    LightGreen();
    EnemyBot* bot = SpawnBot(Entity::PentagonBot, {30.0f, 0.0f, 0.0f});
    ASSERT_NE(bot, nullptr);
    engine::Transform& transform = bot->GetTransform();
    Frames(1);
    EXPECT_GT(transform.Position().x, 28.0f) << "not pulled in at its entrance";
    ASSERT_TRUE(FramesUntil(
        [&] { return bot->IsArrivedInitialMovementPoint() && transform.Position().x < 27.0f; }, 3.0f));
    Frames(60);
    transform.SetPosition({35.0f, 1.0f, 0.0f});
    Frames(1);
    EXPECT_FLOAT_EQ(transform.Position().x, 28.0f);
    transform.SetPosition({1.0f, -40.0f, 0.0f});
    Frames(1);
    EXPECT_FLOAT_EQ(transform.Position().y, -28.0f);
}

} // namespace
