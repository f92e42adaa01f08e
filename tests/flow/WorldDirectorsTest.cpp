// The world spawn directors in the fixture arena (weapon period 1 s and cap 2,
// bot period 1 s and cap 5, minimum weapon distance 3 from the player).

#include "arena/ArenaWorldFixture.h"

#include "arena/PlayerController.h"
#include "arena/SpawnpointManager.h"

#include <string>

using game::EnemyBot;
using game::PoolType::ObjectType;

namespace {

// Runs the arena frame by frame and watches what the directors bring in: nothing before the green
// light, then bots in a fixed opening order, and weapons up to a cap and away from the player. The
// controller's own counters are compared with the objects really in play.
class WorldDirectorsTest : public arenatest::ArenaWorldTest {
protected:
    // Lists one entry per bot and keeps duplicates, so its size can be compared with the
    // controller's bot count.
    std::vector<ObjectType> BotKindsInPlay() const {
        std::vector<ObjectType> kinds;
        for (EnemyBot* bot : SpawnedWith<EnemyBot>()) {
            kinds.push_back(bot->BotType());
        }
        return kinds;
    }
};

TEST_F(WorldDirectorsTest, NothingComesBeforeTheLightIsGreen) {
    // Five seconds, time enough for five bots at one a second if the light did not hold them back.
    Frames(300);
    EXPECT_TRUE(Spawned().empty());
    EXPECT_EQ(world->TotalNumOfBotsInPlay(), 0);
}

TEST_F(WorldDirectorsTest, BotsOpenWithPentagonRectangleAndVThenComeAtRandomOneOfAKind) {
    LightGreen();
    std::vector<ObjectType> order;
    // Notes each kind when it is first seen, so the list gives the order of first appearance.
    const auto record = [&] {
        for (ObjectType kind : BotKindsInPlay()) {
            if (std::find(order.begin(), order.end(), kind) == order.end()) {
                order.push_back(kind);
            }
        }
    };
    // Five and a half seconds: five bot periods and half a second to spare. Looking after every
    // frame catches each arrival in order and checks the count all the way through.
    for (int frame = 0; frame < 60 * 5 + 30; ++frame) {
        Frames(1);
        record();
        ASSERT_EQ(world->TotalNumOfBotsInPlay(), static_cast<int>(BotKindsInPlay().size()));
    }
    // Stops here if too few kinds came, which keeps the three fixed indexes valid and leaves at
    // least one later kind for the loop to check.
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(order[0], ObjectType::PentagonBot);
    EXPECT_EQ(order[1], ObjectType::RectangleBot);
    EXPECT_EQ(order[2], ObjectType::VBot);
    for (std::size_t i = 3; i < order.size(); ++i) {
        EXPECT_NE(order[i], ObjectType::PentagonBot);
        EXPECT_NE(order[i], ObjectType::RectangleBot);
        EXPECT_NE(order[i], ObjectType::VBot);
    }
    EXPECT_TRUE(world->IsBotSpawned(game::EditorEntityType::PentagonBot) &&
                world->IsBotSpawned(game::EditorEntityType::RectangleBot) &&
                world->IsBotSpawned(game::EditorEntityType::VBot));

    // A bot of the opening three that leaves is the next to come back.
    EnemyBot* pentagon = nullptr;
    for (EnemyBot* bot : SpawnedWith<EnemyBot>()) {
        pentagon = bot->BotType() == ObjectType::PentagonBot ? bot : pentagon;
    }
    ASSERT_NE(pentagon, nullptr);
    const int before = world->TotalNumOfBotsInPlay();
    pentagon->ReturnToPool();
    EXPECT_FALSE(world->IsBotSpawned(game::EditorEntityType::PentagonBot));
    EXPECT_EQ(world->TotalNumOfBotsInPlay(), before - 1);
    // One bot period of 1 s with a little slack.
    ASSERT_TRUE(FramesUntil([&] { return world->TotalNumOfBotsInPlay() == before; }, 1.2f));
    EXPECT_TRUE(world->IsBotSpawned(game::EditorEntityType::PentagonBot));
    // The same object is active again, so the bot came back from its pool and was not built anew.
    EXPECT_TRUE(pentagon->Object().ActiveInHierarchy());
}

TEST_F(WorldDirectorsTest, FreeWeaponsKeepToTheCap) {
    LightGreen();
    world->SetTotalNumOfWeaponsInPlay(-3); // more returns than spawns: raised to 0
    Frames(1);
    EXPECT_EQ(world->TotalNumOfWeaponsInPlay(), 0);
    // Six seconds is six weapon periods, three times what it takes to reach the cap of 2.
    for (int frame = 0; frame < 60 * 6; ++frame) {
        Frames(1);
        // Lying free or picked up by a bot, every counted weapon is out of its pool.
        const int weapons = static_cast<int>(engine::FindAll<game::Weapon>().size());
        ASSERT_LE(world->TotalNumOfWeaponsInPlay(), 2);
        ASSERT_EQ(weapons, world->TotalNumOfWeaponsInPlay());
    }
    // The checks in the loop would also pass with no weapons at all; this one shows that the cap
    // is reached.
    EXPECT_EQ(world->TotalNumOfWeaponsInPlay(), 2);
}

TEST_F(WorldDirectorsTest, AWeaponIsNeverDroppedNearThePlayer) {
    engine::SceneObject* robot = engine::SceneObject::Create("Player");
    robot->AddComponent<game::PlayerController>();
    Frames(1);
    const engine::Vector3 blocked = game::SpawnpointManager::Instance()
                                        ->MovementPoints()[1]
                                        ->Position(); // (6, 3); the others are 6+ away
    // The player stands on a spawn point before the light turns green, so even the first draw has
    // a blocked point.
    game::PlayerController::Instance()->PlayerTransform()->SetPosition(blocked);
    LightGreen();

    int spawned = 0;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        Frames(1);
        // Take every weapon away again so the director keeps drawing points.
        for (game::Weapon* weapon : SpawnedWith<game::Weapon>()) {
            ASSERT_GE(engine::Vector3::Distance(weapon->GetTransform().Position(), blocked), 3.0f);
            ++spawned;
            // Returning the weapon lowers the count again, so the cap of 2 never stops the
            // director during the 30 seconds.
            weapon->ReturnToPool();
        }
        ASSERT_EQ(world->TotalNumOfWeaponsInPlay(), 0);
        // Puts the player back on the point in case it moved during the frame.
        game::PlayerController::Instance()->PlayerTransform()->SetPosition(blocked);
    }
    // About 30 draws over four points: some were skipped, the rest placed.
    EXPECT_GT(spawned, 10);
    // One draw a second gives about 30. If a blocked draw were replaced by another point at once,
    // nearly all of them would place a weapon; fewer than 30 means that some periods pass with
    // none.
    EXPECT_LT(spawned, 30);
}

TEST_F(WorldDirectorsTest, BotsGetAWeaponAtTheirEntryPointByTheScore) {
    struct Case {
        int score;
        int weaponsAlreadyInPlay;
        bool weapon;
    };
    // The two lists are paired by index: a bot that comes in at entrance 1 arrives at movement
    // point 1, where its weapon should lie.
    const engine::Vector3 entry = game::SpawnpointManager::Instance()->InitialMovementPoints()[1]->Position();
    const engine::Vector3 entrance = game::SpawnpointManager::Instance()->BotSpawnPoints()[1]->Position();
    // The score limit lies between 40 and 41. With 2 weapons counted the cap blocks another one
    // even at 41, while at 100 with 1 counted there is still room.
    for (const Case c : {Case{6, 0, false}, Case{20, 0, false}, Case{21, 0, false}, Case{40, 0, false},
                         Case{41, 0, true}, Case{41, 2, false}, Case{100, 1, true}}) {
        SCOPED_TRACE("score " + std::to_string(c.score) + ", weapons " +
                     std::to_string(c.weaponsAlreadyInPlay));
        game::SaveGameController::Instance()->SaveGameData().Score = c.score;
        // Sets just the counter and creates no weapons, so the list below holds at most the one
        // spawned by this case.
        world->SetTotalNumOfWeaponsInPlay(c.weaponsAlreadyInPlay);
        world->SpawnWeaponForBotBasedOnScore(entrance);
        EXPECT_EQ(world->TotalNumOfWeaponsInPlay(), c.weaponsAlreadyInPlay + (c.weapon ? 1 : 0));
        const std::vector<game::Weapon*> weapons = SpawnedWith<game::Weapon>();
        ASSERT_EQ(weapons.size(), c.weapon ? 1u : 0u);
        if (c.weapon) {
            EXPECT_EQ(weapons[0]->GetTransform().Position(), entry) << "waits where the bot arrives";
            // Clears the arena for the next case, which sets the counter afresh.
            weapons[0]->ReturnToPool();
        }
    }
}

} // namespace
