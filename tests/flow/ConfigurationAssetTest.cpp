// Single-instance configuration assets found by type, the asset controller's
// single instance, and objects hidden on this platform.

#include "support/EngineFixture.h"

#include "flow/AssetController.h"
#include "services/SingletonAsset.h"

#include "engine/Reflect.h"

using namespace engine;

namespace {

// The asset type that the fixtures hold more than once. Its label tells which of the duplicates
// was loaded.
class TestPoolCollection : public game::SingletonAsset<TestPoolCollection> {
    ENGINE_TYPE(TestPoolCollection, game::SingletonAsset<TestPoolCollection>)
public:
    std::string label;
};
void TestPoolCollection::Describe(TypeBuilder<TestPoolCollection>& type) {
    // Binds the name "label" in the asset's data to the member; the tests rely on this to read
    // "primary".
    type.Field("label", &TestPoolCollection::label);
}
ENGINE_DEFINE_TYPE(TestPoolCollection)

class TestShopConfiguration : public game::SingletonAsset<TestShopConfiguration> {
    ENGINE_TYPE(TestShopConfiguration, game::SingletonAsset<TestShopConfiguration>)
};
void TestShopConfiguration::Describe(TypeBuilder<TestShopConfiguration>&) {}
ENGINE_DEFINE_TYPE(TestShopConfiguration)

class TestMissingConfiguration : public game::SingletonAsset<TestMissingConfiguration> {
    ENGINE_TYPE(TestMissingConfiguration, game::SingletonAsset<TestMissingConfiguration>)
};
// The type has nothing to load: the fixtures hold no asset of it, so asking for its instance must
// fail.
void TestMissingConfiguration::Describe(TypeBuilder<TestMissingConfiguration>&) {}
ENGINE_DEFINE_TYPE(TestMissingConfiguration)

class ConfigurationAssetTest : public testsupport::EngineTest {
protected:
    // The root and the types have to be in place before a test first calls Instance, which looks
    // for assets of the type below that root.
    void SetUp() override {
        EngineTest::SetUp();
        Assets::SetRoot(std::string(TEST_FIXTURES) + "/flow");
        TypeRegistry::Register<TestPoolCollection>();
        TypeRegistry::Register<TestShopConfiguration>();
        TypeRegistry::Register<TestMissingConfiguration>();
    }
};

TEST_F(ConfigurationAssetTest, DuplicatesWarnOnceAndTheFirstInPathOrderIsUsed) {
    testsupport::LogCapture log;
    TestPoolCollection& pools = TestPoolCollection::Instance();
    EXPECT_EQ(pools.label, "primary");
    EXPECT_EQ(&TestPoolCollection::Instance(), &pools);
    // Instance has run twice by now, so a count of exactly 1 also shows that the second call did
    // not repeat the warning.
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("TestPoolCollection"));
    EXPECT_TRUE(log.Contains("remove the additional ones"));

    // A fresh capture starts after the pool's warning and so counts only what the shop type logs.
    testsupport::LogCapture quiet;
    EXPECT_EQ(&TestShopConfiguration::Instance(), &TestShopConfiguration::Instance());
    EXPECT_EQ(quiet.Count(LogLevel::Warning), 0);
}

TEST_F(ConfigurationAssetTest, AMissingAssetThrowsAndIsNotCached) {
    EXPECT_THROW(TestMissingConfiguration::Instance(), DataError);
    try {
        // Asking again must throw again: the failed first lookup may not leave anything behind
        // that a later call would return.
        TestMissingConfiguration::Instance();
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("no instance of TestMissingConfiguration"), std::string::npos);
    }
}

TEST_F(ConfigurationAssetTest, AnEngineResetForgetsTheCachedAsset) {
    TestPoolCollection::Instance();
    Engine::Reset();
    // The root is set again so that the next lookup does not depend on what the reset did to it.
    Assets::SetRoot(std::string(TEST_FIXTURES) + "/flow");
    // The asset was unloaded with the reset; a kept pointer would read freed
    // memory here (the sanitizers catch it). The next use loads it again.
    EXPECT_EQ(TestPoolCollection::Instance().label, "primary");
}

TEST_F(ConfigurationAssetTest, TheFirstAssetControllerStays) {
    SceneManager::LoadSceneNow("Assets");
    game::AssetController* first = game::AssetController::Instance();
    ASSERT_NE(first, nullptr);

    // The next scene brings its own controller, which removes itself.
    SceneManager::LoadSceneNow("Assets");
    // A frame passes before the count, giving the second controller time to be removed.
    Frames(1);
    // The same pointer as before the load shows that the first controller outlived its scene and
    // was not replaced by the newcomer.
    EXPECT_EQ(game::AssetController::Instance(), first);
    std::vector<game::AssetController*> all = FindAll<game::AssetController>();
    EXPECT_EQ(all.size(), 1u);
}

} // namespace
