// Object pools: start-up, lending and growth, first-child reuse, returns one
// pool and family at a time, effects that always grow, and the state
// machine's clearing flags. The fixture collection (tests/fixtures/pools):
//   default  AudioSource (Line, 2, grows), DrawnLine (Line, 1, does not grow)
//   object   Axe (3, no flags), BoltCoin (1, CanGrow),
//            Sword (1, ExcludeFromReturnAllObjects | CanGrow)
//   effect   Poof (1, a looping system with a child system)

#include "support/EngineFixture.h"

#include "flow/StateConfiguration.h"
#include "services/PoolCollection.h"
#include "services/PoolController.h"
#include "services/PooledObject.h"

#include "engine/Core.h"
#include "engine/Reflect.h"
#include "engine/particles/ParticleSystem.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace engine;
using game::PoolController;
using game::PoolType::DefaultType;
using game::PoolType::EffectType;
using game::PoolType::ObjectType;

namespace {

// An arena entity that counts what the pool asks of it.
class PoolTestToken : public game::PooledObject {
    // Ties the class to its base for the engine's reflection; the matching definition and the
    // empty Describe follow the class.
    ENGINE_TYPE(PoolTestToken, game::PooledObject)
public:
    // One per offer, not one per copy: two GetPooledObject calls that yield the same axe leave
    // this at 2.
    int setups = 0;
    // Raised only in ReturnToPool, so it stays 0 when the controller takes an object back by
    // itself. The tests use it to tell the two ways home apart.
    int ownReturns = 0;

    void Setup() override { ++setups; }
    // Counts, then hands the object to the controller. ReturnPooledObject must not call
    // ReturnToPool in turn, or the two would call each other without end.
    void ReturnToPool() override {
        ++ownReturns;
        // Inside this class ObjectType is a value inherited from PooledObject, which hides the
        // enum of the same name; a type could not be passed as an argument.
        PoolController::Instance()->ReturnPooledObject(ObjectType, &Object());
    }
};

// No fields are described, so the two counters stay out of the reflected data.
void PoolTestToken::Describe(TypeBuilder<PoolTestToken>&) {}
ENGINE_DEFINE_TYPE(PoolTestToken)

class PoolControllerTest : public testsupport::EngineTest {
protected:
    // Borrowed from the loaded scene and read again for each test; the fixture does not own it.
    PoolController* pools = nullptr;
    // Parent for everything the tests lend out, so a parent named Arena means that an object has
    // not come back.
    SceneObject* arena = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        // Registered before the scene loads: the Axe copies are expected to carry this component,
        // and the pools are filled from their templates by the time SetUp ends.
        TypeRegistry::Register<PoolTestToken>();
        Assets::SetRoot(std::filesystem::path(TEST_FIXTURES) / "pools");
        SceneManager::LoadSceneNow("PoolGame");
        pools = PoolController::Instance();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use pools
        // without checking it again.
        ASSERT_NE(pools, nullptr);
        arena = FindObject("Arena");
    }

    // Takes an object out the way a spawner does: under a parent of its own, active.
    SceneObject* Lend(SceneObject* object) {
        // Null passes straight through, so a caller of Take sees a dry pool as null.
        if (object != nullptr) {
            // Leaving the container is what marks an object as lent. One that stays there is still
            // the first child and comes out again on the next call.
            object->GetTransform().SetParent(&arena->GetTransform());
            object->SetActive(true);
        }
        return object;
    }
    // A template, so that the argument's enum type picks the GetPooledObject overload. Effects do
    // not come this way, because they play while still under their container.
    template <class PoolKey> SceneObject* Take(PoolKey poolType) {
        return Lend(pools->GetPooledObject(poolType));
    }

    // An object at the scene root gives an empty string, which equals no container name, so a
    // comparison fails instead of following a null parent.
    static std::string ParentName(const SceneObject& object) {
        const Transform* parent = object.GetTransform().Parent();
        return parent != nullptr ? parent->Object().Name() : std::string();
    }
    // Keeps the order of the children, which the start-up test compares along with the names.
    static std::vector<std::string> ChildNames(const Transform& parent) {
        std::vector<std::string> names;
        for (const Transform* child : parent.Children()) {
            names.push_back(child->Object().Name());
        }
        return names;
    }
};

TEST_F(PoolControllerTest, StartUpFillsEachFamilyInMapOrderWithNamedInactiveCopies) {
    // Comparing whole vectors makes an extra or misplaced container fail as well as a missing one.
    // Default pools come first, then objects, then effects.
    EXPECT_EQ(ChildNames(pools->GetTransform()),
              (std::vector<std::string>{"AudioSource Container", "DrawnLine Container", "Axe Container",
                                        "BoltCoin Container", "Sword Container", "Poof Particle Container"}));

    const Transform* axes = pools->GetTransform().Find("Axe Container");
    ASSERT_NE(axes, nullptr);
    // Copies are numbered from zero, so an amount of 3 gives (0) to (2), and the first copy added
    // by growth takes the start amount as its number.
    EXPECT_EQ(ChildNames(*axes), (std::vector<std::string>{"Pool Axe (0)", "Pool Axe (1)", "Pool Axe (2)"}));
    for (const Transform* axe : axes->Children()) {
        EXPECT_FALSE(axe->Object().ActiveSelf());
        EXPECT_NE(axe->Object().GetComponent<PoolTestToken>(), nullptr);
    }

    // The collection's own records carry the run-time state.
    const game::PooledObjectData* axeRecord =
        game::PoolCollection::Instance().PooledObjectDictionary.Find(ObjectType::Axe);
    ASSERT_NE(axeRecord, nullptr);
    // Compares addresses, not contents: a controller that worked on its own copy of the record
    // would fail here.
    EXPECT_EQ(axeRecord, pools->ObjectPool(ObjectType::Axe));
    EXPECT_EQ(axeRecord->ContainerTransform.Get(), axes);
    ASSERT_EQ(axeRecord->PooledObjectList.size(), 3u);
    EXPECT_EQ(axeRecord->PooledObjectList[2].Get()->Name(), "Pool Axe (2)");

    // Effects wait active and silent, play-on-awake switched off.
    const Transform* poofs = pools->GetTransform().Find("Poof Particle Container");
    ASSERT_NE(poofs, nullptr);
    EXPECT_EQ(ChildNames(*poofs), (std::vector<std::string>{"Pool Particle System Poof (0)"}));
    // Gives play-on-awake time to start something; checked at once, a system that still had it on
    // might look silent.
    Frames(2);
    const auto* poof = poofs->GetChild(0)->Object().GetComponent<ParticleSystem>();
    EXPECT_TRUE(poof->Object().ActiveInHierarchy());
    EXPECT_FALSE(poof->PlayOnAwake());
    // Include also asks the child system, which could run while its parent is silent.
    EXPECT_FALSE(poof->IsPlaying(ParticleSystem::ChildSystems::Include));
}

TEST_F(PoolControllerTest, PoolsGrowOnlyWhenAllowed) {
    struct Case {
        const char* pool;
        // The rows use two different enum types, so each take is wrapped in a function with one
        // common signature.
        std::function<SceneObject*()> take;
        int startAmount;
        const char* grownName; // null: the pool may not grow
    };
    const std::vector<Case> cases = {
        {"Axe", [this] { return Take(ObjectType::Axe); }, 3, nullptr},
        {"BoltCoin", [this] { return Take(ObjectType::BoltCoin); }, 1, "Pool BoltCoin (1)"},
        {"DrawnLine", [this] { return Take(DefaultType::DrawnLine); }, 1, nullptr},
        {"AudioSource", [this] { return Take(DefaultType::AudioSource); }, 2, "Pool AudioSource (2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pool);
        // Empties the pool first. With Axe the three takes use up copies (0) to (2), and the
        // fourth, below, has to give null because that pool may not grow.
        for (int i = 0; i < c.startAmount; ++i) {
            ASSERT_NE(c.take(), nullptr);
        }
        SceneObject* extra = c.take();
        if (c.grownName == nullptr) {
            EXPECT_EQ(extra, nullptr);
        } else {
            ASSERT_NE(extra, nullptr);
            // The number carries on from the start amount: BoltCoin starts with 1 and grows (1),
            // AudioSource starts with 2 and grows (2).
            EXPECT_EQ(extra->Name(), c.grownName);
            ASSERT_NE(c.take(), nullptr) << "a growing pool never yields none";
        }
    }
    // One copy from the start and two grown. All three are lent out under the arena, so the list
    // keeps counting objects that have left the container.
    EXPECT_EQ(pools->ObjectPool(ObjectType::BoltCoin)->PooledObjectList.size(), 3u);
}

TEST_F(PoolControllerTest, AnObjectLeftInItsContainerIsOfferedAgainAndSetUpEachTime) {
    SceneObject* first = pools->GetPooledObject(ObjectType::Axe);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->ActiveSelf()) << "the caller activates it";
    EXPECT_EQ(ParentName(*first), "Axe Container");
    // Nothing moved the axe between the two calls, so the same first child is offered twice.
    EXPECT_EQ(pools->GetPooledObject(ObjectType::Axe), first);
    // Each offer runs Setup again, even without a return in between, so Setup has to bear repeated
    // calls on one object.
    EXPECT_EQ(first->GetComponent<PoolTestToken>()->setups, 2);

    Lend(first);
    SceneObject* second = pools->GetPooledObject(ObjectType::Axe);
    // With copy (0) under the arena, copy (1) has become the container's first child.
    EXPECT_EQ(second->Name(), "Pool Axe (1)");
}

TEST_F(PoolControllerTest, ReturningMovesBackUnderTheContainerWithoutTheObjectsOwnBookkeeping) {
    SceneObject* axe = Take(ObjectType::Axe);
    axe->GetTransform().SetPosition({7.0f, -3.0f, 0.0f});
    pools->ReturnPooledObject(ObjectType::Axe, axe);
    EXPECT_EQ(ParentName(*axe), "Axe Container");
    EXPECT_FALSE(axe->ActiveSelf());
    // A return leaves the position alone, so whoever takes the object next has to place it.
    EXPECT_EQ(axe->GetTransform().Position(), Vector3(7.0f, -3.0f, 0.0f));
    EXPECT_EQ(axe->GetComponent<PoolTestToken>()->ownReturns, 0);

    // The object's own way back ends in the same place.
    Take(ObjectType::Axe)->GetComponent<PoolTestToken>()->ReturnToPool();
    // All three axes are home again, whichever way each one went.
    EXPECT_EQ(pools->ObjectPool(ObjectType::Axe)->ContainerTransform->ChildCount(), 3);
}

TEST_F(PoolControllerTest, FamilyWideReturnsSkipExcludedPoolsAndLeaveInactiveObjects) {
    struct Case {
        const char* name;
        std::function<void()> returnAll;
        // Whether each object is expected under its own container after the call; false means that
        // it must stay out.
        bool axeBack, swordBack, lineBack;
    };
    const std::vector<Case> cases = {
        {"object family", [this] { pools->ReturnAllPooledObjects(); }, true, false, false},
        {"everything", [this] { pools->ReturnEverything(); }, true, false, true},
        {"default family", [this] { pools->ReturnAllDefaultPooledObjects(); }, false, false, true},
        {"the excluded pool by name", [this] { pools->ReturnAllPooledObjects(ObjectType::Sword); }, false,
         true, false},
        {"one default pool", [this] { pools->ReturnAllPooledObjects(DefaultType::DrawnLine); }, false, false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs three axes from a pool of three that cannot grow, so all of them have
        // to be home before the takes below.
        pools->ReturnEverything();
        // ReturnEverything passes over the sword, so it is fetched by name. Left out, its pool
        // would grow by one copy in each later case.
        pools->ReturnAllPooledObjects(ObjectType::Sword);
        SceneObject* axe = Take(ObjectType::Axe);
        SceneObject* sword = Take(ObjectType::Sword);
        SceneObject* line = Take(DefaultType::DrawnLine);
        // Deactivated by their own logic (or their parent's), not returned.
        SceneObject* stray = Take(ObjectType::Axe);
        stray->SetActive(false);
        SceneObject* holder = SceneObject::Create("Holder");
        SceneObject* held = Take(ObjectType::Axe);
        held->GetTransform().SetParent(&holder->GetTransform());
        // The held axe keeps its own active flag and is off only through its parent, so a return
        // that looked at ActiveSelf alone would wrongly fetch it.
        holder->SetActive(false);

        c.returnAll();
        EXPECT_EQ(ParentName(*axe) == "Axe Container", c.axeBack);
        EXPECT_EQ(ParentName(*sword) == "Sword Container", c.swordBack);
        EXPECT_EQ(ParentName(*line) == "DrawnLine Container", c.lineBack);
        EXPECT_EQ(ParentName(*stray), "Arena");
        EXPECT_EQ(ParentName(*held), "Holder");
        EXPECT_EQ(axe->GetComponent<PoolTestToken>()->ownReturns, 0);

        // Bring the strays home for the next case.
        stray->SetActive(true);
        // Moved out before the holder is destroyed. Its own flag was never cleared, so under the
        // arena it is active again and the next ReturnEverything finds it.
        held->GetTransform().SetParent(&arena->GetTransform());
        Destroy(holder);
    }
}

TEST_F(PoolControllerTest, AnObjectDeactivatedByItselfIsNeverOfferedAgain) {
    SceneObject* lost = Take(ObjectType::Axe);
    // Now out of reach from both sides: returns skip inactive objects, and the container no longer
    // has it as a child to offer.
    lost->SetActive(false);
    ASSERT_NE(Take(ObjectType::Axe), nullptr);
    ASSERT_NE(Take(ObjectType::Axe), nullptr);
    pools->ReturnEverything();

    std::vector<SceneObject*> offered;
    // Ends only because the Axe pool cannot grow and Take moves each axe out of the container; a
    // growing pool would keep this loop running for ever.
    while (SceneObject* axe = Take(ObjectType::Axe)) {
        offered.push_back(axe);
    }
    // Three axes less the lost one.
    EXPECT_EQ(offered.size(), 2u);
    for (SceneObject* axe : offered) {
        EXPECT_NE(axe, lost);
    }
    EXPECT_EQ(ParentName(*lost), "Arena");
}

TEST_F(PoolControllerTest, EffectsPlayWhereAskedAndThePoolGrowsWhenEveryOnePlays) {
    pools->PlayParticleSystemAtLocation(EffectType::Poof, {1.0f, 2.0f, 0.0f});
    // Looked up once and read again after the pool has grown, so growth has to happen inside this
    // same record.
    const game::PooledEffectData* poofs = pools->EffectPool(EffectType::Poof);
    ParticleSystem* first = poofs->ParticleSystemList[0].Get();
    EXPECT_TRUE(first->IsPlaying(ParticleSystem::ChildSystems::Exclude));
    EXPECT_EQ(first->GetTransform().Position(), Vector3(1.0f, 2.0f, 0.0f));

    // The first effect loops and is still playing, so this second request can be met only by a new
    // copy.
    pools->PlayParticleSystemAtLocation(EffectType::Poof, {-4.0f, 0.5f, 0.0f});
    ASSERT_EQ(poofs->ParticleSystemList.size(), 2u);
    // The two lists run in parallel: one index stands for the same effect in both, so they have to
    // grow together.
    ASSERT_EQ(poofs->ParticleTransformList.size(), 2u);
    ParticleSystem* grown = poofs->ParticleSystemList[1].Get();
    EXPECT_EQ(grown->Object().Name(), "Pool Particle System Poof (1)");
    EXPECT_EQ(ParentName(grown->Object()), "Poof Particle Container");
    EXPECT_FALSE(grown->PlayOnAwake());
    EXPECT_TRUE(grown->IsPlaying(ParticleSystem::ChildSystems::Include));
    EXPECT_EQ(poofs->ParticleTransformList[1]->Position(), Vector3(-4.0f, 0.5f, 0.0f));
    // Particles appear only as frames pass; right after the play call the count could still be
    // zero.
    Frames(10);
    EXPECT_GT(grown->ParticleCount(), 0);

    pools->ReturnAllPooledParticleSystems();
    for (const auto& system : poofs->ParticleSystemList) {
        EXPECT_FALSE(system->IsPlaying(ParticleSystem::ChildSystems::Include));
        EXPECT_FALSE(system->IsAlive(ParticleSystem::ChildSystems::Include)) << "the particles are cleared";
        // Unlike pooled objects, a returned effect stays active; stopping and clearing it is what
        // makes it free.
        EXPECT_TRUE(system->Object().ActiveInHierarchy());
        EXPECT_EQ(ParentName(system->Object()), "Poof Particle Container");
    }
    // A stopped effect is the first one offered again.
    pools->PlayParticleSystemAtLocation(EffectType::Poof, {});
    EXPECT_TRUE(first->IsPlaying());
    // Still two: the stopped first effect was used again instead of a third being made.
    EXPECT_EQ(poofs->ParticleSystemList.size(), 2u);
}

TEST_F(PoolControllerTest, StateClearingFlagsReturnEveryFamily) {
    SceneObject* axe = Take(ObjectType::Axe);
    SceneObject* line = Take(DefaultType::DrawnLine);
    SceneObject* sword = Take(ObjectType::Sword);
    pools->PlayParticleSystemAtLocation(EffectType::Poof, {});

    game::StateConfiguration state; // clears every family on entry by default
    // The state is handed no controller and belongs to no scene, yet entering it has to reach the
    // pools of the running one.
    state.EnterState();
    EXPECT_EQ(ParentName(*axe), "Axe Container");
    EXPECT_EQ(ParentName(*line), "DrawnLine Container");
    EXPECT_EQ(ParentName(*sword), "Arena") << "excluded from the family-wide return";
    EXPECT_FALSE(pools->EffectPool(EffectType::Poof)->ParticleSystemList[0]->IsPlaying());
}

TEST_F(PoolControllerTest, AMissingPoolIsLoggedAndYieldsNone) {
    testsupport::LogCapture log;
    // VBot exists in the enum but has no entry in the fixture collection, so the lookup itself
    // fails, unlike a pool that has merely run dry.
    EXPECT_EQ(pools->GetPooledObject(ObjectType::VBot), nullptr);
    EXPECT_EQ(pools->GetPooledObject(DefaultType::TextEffect), nullptr);
    pools->PlayParticleSystemAtLocation(EffectType::Despawn, {});
    pools->ReturnAllPooledObjects(ObjectType::VBot);
    // One error for each of the four calls above: two gets, one play and one family return.
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
    EXPECT_TRUE(log.Contains("PoolController: the pool collection has no object pool VBot"));
}

TEST_F(PoolControllerTest, AUnfillablePoolIsADataErrorNamingTheEntry) {
    // Pairs of a file and the field its error must name. Four paths give the entry's key, while
    // the huge amount is reported by index.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"bad/NoTemplate.json", "PooledDefaultDictionary[TextEffect].ObjectTemplate"},
        {"bad/NoPooledObject.json", "PooledObjectDictionary[Club].ObjectTemplate"},
        {"bad/NoParticleSystem.json", "PooledEffectDictionary[Despawn].EffectTemplate"},
        {"bad/NoAmount.json", "PooledObjectDictionary[Hammer].Amount"},
        {"bad/HugeAmount.json", "PooledObjectDictionary[0].Amount"},
    };
    for (const auto& [file, field] : cases) {
        SCOPED_TRACE(file);
        try {
            // The load itself has to throw, so the line after it is reached only when a bad file
            // was accepted.
            Assets::Load<game::PoolCollection>(file);
            ADD_FAILURE() << "loaded";
        } catch (const DataError& error) {
            EXPECT_EQ(error.File(), file);
            EXPECT_EQ(error.Field(), field);
        }
    }
}

TEST_F(PoolControllerTest, ALaterControllerDestroysItselfAndTheFirstKeepsItsPools) {
    SceneObject* other = SceneObject::Create("Other Pools");
    other->AddComponent<PoolController>();
    // The later controller's object is looked for only after a frame, which gives its destruction
    // time to take effect.
    Frames(1);
    EXPECT_EQ(FindObject("Other Pools"), nullptr);
    EXPECT_EQ(PoolController::Instance(), pools);
    EXPECT_NE(pools->GetPooledObject(ObjectType::Axe), nullptr);
}

// The game's own collection: every template loads and every pool fills.
class GamePoolDataTest : public testsupport::EngineTest {};

TEST_F(GamePoolDataTest, TheGamesPoolsFillFromTheirTemplates) {
    Assets::SetRoot(GAME_ASSETS);
    SceneManager::CreateEmptyScene("Pools");
    // Added after the asset root is set, because the new controller fills its pools from the
    // collection found there.
    SceneObject::Create("Pools")->AddComponent<PoolController>();
    PoolController* pools = PoolController::Instance();
    ASSERT_NE(pools, nullptr);
    for (const auto& [poolType, pool] : game::PoolCollection::Instance().PooledDefaultDictionary) {
        SCOPED_TRACE(EnumName(poolType));
        // Checked before anything is taken, so the size is the start amount and includes no
        // growth.
        EXPECT_EQ(pool.PooledObjectList.size(), static_cast<std::size_t>(pool.Amount));
        EXPECT_NE(pools->GetPooledObject(poolType), nullptr);
    }
    // The loop would pass without a single check on an empty dictionary; these two lookups rule
    // that out.
    EXPECT_NE(pools->DefaultPool(DefaultType::AudioSource), nullptr);
    EXPECT_NE(pools->DefaultPool(DefaultType::TextEffect), nullptr);
}

} // namespace
