// The kinds tables are the one list of the arena's kinds: a row that is
// missing its pool, its names or its director operation shows up here, not
// in the middle of a game.

#include "support/EngineFixture.h"

#include "flow/WorldController.h"
#include "services/EntityKinds.h"
#include "services/PoolCollection.h"

#include "engine/Core.h"
#include "engine/Reflect.h"

#include <string>

namespace {

// Runs on the game's own assets, because the pools checked against the tables come from there.
class EntityKindsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Assets::SetRoot(GAME_ASSETS);
    }
};

TEST_F(EntityKindsTest, EveryKindHasItsNamesItsGamePoolAndItsDirectorOperation) {
    const game::PoolCollection& pools = game::PoolCollection::Instance();
    const engine::TypeInfo& world = game::WorldController::StaticType();
    for (const game::EntityKind& kind : game::kEntityKinds) {
        SCOPED_TRACE(kind.name);
        // The row's name is the link between the tables: it must spell both enum values, and
        // "Spawn" plus that name must be a director operation. Renaming one means renaming all.
        EXPECT_STREQ(engine::EnumName(kind.type), kind.name);
        EXPECT_STREQ(engine::EnumName(kind.pool), kind.name);
        EXPECT_TRUE(pools.PooledObjectDictionary.Contains(kind.pool));
        // Only bots need a spawn operation among the entities; every weapon row needs one.
        if (kind.bot) {
            EXPECT_NE(world.FindOperation(std::string("Spawn") + kind.name), nullptr);
        }
    }
    for (const game::WeaponKind& kind : game::kWeaponKinds) {
        SCOPED_TRACE(kind.name);
        EXPECT_STREQ(engine::EnumName(kind.type), kind.name);
        EXPECT_STREQ(engine::EnumName(kind.pool), kind.name);
        EXPECT_TRUE(pools.PooledObjectDictionary.Contains(kind.pool));
        EXPECT_NE(world.FindOperation(std::string("Spawn") + kind.name), nullptr);
    }
}

TEST_F(EntityKindsTest, BotRowsComeFirstSoEachBotHasItsOwnFlag) {
    for (std::size_t i = 0; i < game::kEntityKinds.size(); ++i) {
        const game::EntityKind& kind = game::kEntityKinds[i];
        // A bot's index is its row, 0 to 8, and kBotKindCount means "not a bot". A bot row placed
        // after another kind would break this match.
        EXPECT_EQ(game::BotIndexOf(kind.type), kind.bot ? i : game::kBotKindCount) << kind.name;
        // Compares addresses, so two rows sharing a pool would fail for one of them.
        EXPECT_EQ(game::FindEntityKindOfPool(kind.pool), &kind) << kind.name;
    }
    EXPECT_EQ(game::kBotKindCount, 9u);
    EXPECT_EQ(game::BotIndexOf(game::EditorEntityType::Any), game::kBotKindCount);
}

} // namespace
