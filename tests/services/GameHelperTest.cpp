// The keyed object registry: duplicates, removals, and what unknown keys do.

#include "services/GameHelper.h"

#include "support/EngineFixture.h"

using namespace engine;
using game::GameHelper;

namespace {

using GameHelperTest = testsupport::EngineTest;

// The list goes from coin, bot, coin to bot, coin: removal takes the first match only and keeps
// the order of the rest.
TEST_F(GameHelperTest, AnObjectAddedTwiceIsListedTwiceAndRemovedOnce) {
    SceneObject* coin = SceneObject::Create("Coin");
    SceneObject* bot = SceneObject::Create("Bot");
    GameHelper::AddToMemory("Pickups", coin);
    GameHelper::AddToMemory("Pickups", bot);
    GameHelper::AddToMemory("Pickups", coin);
    EXPECT_EQ(GameHelper::ItemsInMemory("Pickups"), 3);
    GameHelper::RemoveFromMemory("Pickups", coin);
    GameHelper::ObjectList* list = GameHelper::GetAllObjectsInMemory("Pickups");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].Get(), bot);
    EXPECT_EQ((*list)[1].Get(), coin);
    // The list itself, not a copy.
    EXPECT_EQ(GameHelper::GetAllObjectsInMemory("Pickups"), list);
    // The pick is random, so either remaining object is right.
    SceneObject* picked = GameHelper::GetRandomObjectFromMemory("Pickups");
    EXPECT_TRUE(picked == bot || picked == coin);
}

// Emptying one key leaves the others alone, and ResetMemory empties the lists without dropping
// their keys. That is why the later calls on B give 0 and null without a warning: an empty key is
// still a known one.
TEST_F(GameHelperTest, EmptyingKeepsTheKeys) {
    testsupport::LogCapture log;
    GameHelper::AddToMemory("A", SceneObject::Create("One"));
    GameHelper::AddToMemory("B", SceneObject::Create("Two"));
    GameHelper::RemoveAllFromMemory("A");
    EXPECT_EQ(GameHelper::ItemsInMemory("A"), 0);
    EXPECT_EQ(GameHelper::ItemsInMemory("B"), 1);
    GameHelper::ResetMemory();
    EXPECT_EQ(GameHelper::ItemsInMemory("B"), 0);
    EXPECT_EQ(GameHelper::GetRandomObjectFromMemory("B"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(GameHelperTest, UnknownKeysAndObjectsWarnAndChangeNothing) {
    SceneObject* kept = SceneObject::Create("Kept");
    GameHelper::AddToMemory("Known", kept);
    testsupport::LogCapture log;
    GameHelper::RemoveFromMemory("Missing", kept);
    // Here the key exists but the object was never added, which has a message of its own.
    GameHelper::RemoveFromMemory("Known", SceneObject::Create("Stranger"));
    GameHelper::RemoveAllFromMemory("Missing");
    EXPECT_EQ(GameHelper::ItemsInMemory("Missing"), 0);
    EXPECT_EQ(GameHelper::GetAllObjectsInMemory("Missing"), nullptr);
    EXPECT_EQ(GameHelper::GetRandomObjectFromMemory("Missing"), nullptr);
    // One message for each of the six calls above, in call order. Neighbouring literals join into
    // one string, so only the commas separate entries.
    const std::vector<std::string> expected = {
        "GameHelper:RemoveFromMemory - Requested Key [Missing] does not exist in Memory - Command Ignored",
        "GameHelper:RemoveFromMemory - Requested Object [Stranger] does not exist in Key [Known] - Command "
        "Ignored",
        "GameHelper:RemoveAllFromMemory - Requested Key [Missing] does not exist in Memory - Command Ignored",
        "GameHelper:ItemsInMemory - Requested Key [Missing] does not exist in Memory - Returning null value",
        "GameHelper:GetAllObjectsInMemory - Requested Key [Missing] does not exist in Memory - Returning "
        "null value",
        "GameHelper:GetRandomObjectFromMemory - Requested Key [Missing] does not exist in Memory - Returning "
        "null "
        "value",
    };
    // The sizes must match before the loop, which uses one index for both lists.
    ASSERT_EQ(log.entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log.entries[i].message, expected[i]);
        EXPECT_EQ(log.entries[i].level, LogLevel::Warning);
    }
    // Checked last, to show that none of the refused calls touched the kept object.
    EXPECT_EQ(GameHelper::ItemsInMemory("Known"), 1);
}

TEST_F(GameHelperTest, AnEngineResetForgetsEveryKey) {
    GameHelper::AddToMemory("Run", SceneObject::Create("Object"));
    Engine::Reset();
    testsupport::LogCapture log;
    // Zero alone could also mean an emptied key. The single warning proves that the key itself is
    // gone, unlike after ResetMemory.
    EXPECT_EQ(GameHelper::ItemsInMemory("Run"), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

} // namespace
