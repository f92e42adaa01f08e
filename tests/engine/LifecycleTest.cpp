// The order and conditions of component hooks, activation and destruction.

#include "support/EngineFixture.h"

#include "engine/Reflect.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Records every component hook as "label.hook" in one shared list and compares that list with the
// expected order. Recorder writes the entries, Thrower fails in each frame, and Seeker searches
// the scene from its creation hook. Scenes come from files or are built by hand, and Frames then
// drives the per-frame hooks. The list outlives the individual tests, so SetUp empties it, and
// tests empty it again to leave out calls made during preparation.
std::vector<std::string> g_calls;

class Recorder : public Component {
    ENGINE_TYPE(Recorder, Component)
public:
    std::string label;
    Ref<SceneObject> partner;
    bool deactivateSelfOnCreate = false;

protected:
    void OnCreated() override {
        g_calls.push_back(label + ".created");
        // The call is recorded before the object is switched off, so the created entry appears
        // even when activation stops here.
        if (deactivateSelfOnCreate) {
            Object().SetActive(false);
        }
    }
    void OnEnabled() override { g_calls.push_back(label + ".enabled"); }
    void OnFirstFrame() override { g_calls.push_back(label + ".first"); }
    void OnFrame() override { g_calls.push_back(label + ".frame"); }
    void OnAfterFrame() override { g_calls.push_back(label + ".after"); }
    void OnDisabled() override { g_calls.push_back(label + ".disabled"); }
    void OnDestroyed() override { g_calls.push_back(label + ".destroyed"); }
};

// Being fields, the labels can be set by a scene file and are then in place before OnCreated uses
// them.
void Recorder::Describe(TypeBuilder<Recorder>& type) {
    type.Field("label", &Recorder::label)
        .Field("partner", &Recorder::partner)
        .Field("deactivateSelfOnCreate", &Recorder::deactivateSelfOnCreate);
}
ENGINE_DEFINE_TYPE(Recorder)

class Thrower : public Component {
    ENGINE_TYPE(Thrower, Component)
public:
    int frames = 0;

protected:
    void OnFrame() override {
        // Counted before the throw, so the number shows how often the hook was entered.
        frames++;
        throw std::runtime_error("boom");
    }
};
void Thrower::Describe(TypeBuilder<Thrower>&) {}
ENGINE_DEFINE_TYPE(Thrower)

// Looks for the recorders of the scene when it is created.
class Seeker : public Component {
    ENGINE_TYPE(Seeker, Component)
public:
    std::vector<std::string> found;

protected:
    void OnCreated() override {
        // Without an argument, FindAll leaves out inactive objects. The labels are copied at this
        // moment, so the test can later see what was visible during creation.
        for (Recorder* r : FindAll<Recorder>()) {
            found.push_back(r->label);
        }
    }
};
void Seeker::Describe(TypeBuilder<Seeker>&) {}
ENGINE_DEFINE_TYPE(Seeker)

class LifecycleTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TypeRegistry::Register<Recorder>();
        TypeRegistry::Register<Thrower>();
        TypeRegistry::Register<Seeker>();
        g_calls.clear();
    }
};

TEST_F(LifecycleTest, LoadedSceneCreatesEverythingInDocumentOrderBeforeAnyFirstFrame) {
    SceneManager::LoadSceneNow("Lifecycle");
    // Created and enabled for every active object in document order; the
    // inactive object gets nothing yet.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.created", "a.enabled", "a-child.created", "a-child.enabled",
                                                 "b.created", "b.enabled"}));
    g_calls.clear();
    Frames(1);
    // A frame runs in phases across all objects: first-frame hooks, then frame hooks, then
    // after-frame hooks. It does not finish one object before starting the next.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.first", "a-child.first", "b.first", "a.frame", "a-child.frame",
                                                 "b.frame", "a.after", "a-child.after", "b.after"}));
}

TEST_F(LifecycleTest, ActivationRunsHooksOnceAndFirstFrameOnlyWhileEnabled) {
    SceneManager::LoadSceneNow("Lifecycle");
    Frames(1);
    g_calls.clear();
    // Lookup by path also finds inactive objects.
    SceneObject* sleeper = FindObjectByPath("Sleeper");
    ASSERT_NE(sleeper, nullptr);
    sleeper->SetActive(true);
    // Creation and enabling happen inside SetActive, before any frame runs.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"sleeper.created", "sleeper.enabled"}));
    // Switched off and on again before its first frame, so that hook is still due and must come
    // exactly once.
    sleeper->SetActive(false);
    sleeper->SetActive(true);
    Frames(1);
    // Created once; enabled again; first frame once.
    // Created once, enabled again, and its first frame comes at the start of
    // the next frame, before anyone's per-frame call.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"sleeper.created", "sleeper.enabled", "sleeper.disabled",
                                                 "sleeper.enabled", "sleeper.first", "a.frame", "a-child.frame",
                                                 "b.frame", "sleeper.frame", "a.after", "a-child.after", "b.after",
                                                 "sleeper.after"}));
}

TEST_F(LifecycleTest, DisabledComponentWaitsForItsFirstFrameUntilEnabled) {
    SceneObject* object = SceneObject::Create("Thing");
    auto* recorder = object->AddComponent<Recorder>();
    recorder->label = "r";
    // Two frames pass while disabled. Had the first-frame hook run then, it would be missing from
    // the list below, because it comes only once.
    recorder->SetEnabled(false);
    Frames(2);
    g_calls.clear();
    recorder->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.enabled", "r.first", "r.frame", "r.after"}));
}

TEST_F(LifecycleTest, ParentDeactivationDisablesChildrenAndDestroyIsDeferred) {
    SceneManager::LoadSceneNow("Lifecycle");
    Frames(1);
    g_calls.clear();
    SceneObject* a = FindObjectByPath("A");
    a->SetActive(false);
    // The parent's hook comes before the child's.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.disabled", "a-child.disabled"}));
    EXPECT_FALSE(FindObjectByPath("A/Child") == nullptr);
    EXPECT_FALSE(a->GetTransform().GetChild(0)->Object().ActiveInHierarchy());
    // Only the state in the hierarchy changed; the child's own flag stays on.
    EXPECT_TRUE(a->GetTransform().GetChild(0)->Object().ActiveSelf());

    g_calls.clear();
    SceneObject* b = FindObjectByPath("B");
    Ref<SceneObject> handle(b);
    Destroy(b);
    EXPECT_EQ(handle.Get(), b) << "destroying waits for the end of the frame";
    Frames(1);
    EXPECT_EQ(handle.Get(), nullptr);
    // An object marked for destruction still takes part in the current frame, and its destroyed
    // entry comes last.
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "b.frame"), g_calls.end());
    EXPECT_EQ(g_calls.back(), "b.destroyed");
}

TEST_F(LifecycleTest, HookThatDeactivatesItsObjectStopsTheRestOfActivation) {
    SceneObject* object = SceneObject::Create("Holder");
    // Inactive while the recorders are added, so the label and the flag are set before OnCreated
    // reads them.
    object->SetActive(false);
    auto* first = object->AddComponent<Recorder>();
    first->label = "first";
    first->deactivateSelfOnCreate = true;
    auto* second = object->AddComponent<Recorder>();
    second->label = "second";
    g_calls.clear();
    object->SetActive(true);
    EXPECT_FALSE(object->ActiveInHierarchy());
    // Neither first.enabled nor anything from the second recorder follows, although
    // SetActive(true) was called.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first.created"}));
}

TEST_F(LifecycleTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    testsupport::LogCapture log;
    SceneObject* object = SceneObject::Create("Trouble");
    auto* thrower = object->AddComponent<Thrower>();
    auto* recorder = SceneObject::Create("Fine")->AddComponent<Recorder>();
    recorder->label = "fine";
    Frames(2);
    // The count of 2 shows that a hook that throws is called again in the next frame and that its
    // component is not switched off.
    EXPECT_EQ(thrower->frames, 2);
    EXPECT_EQ(log.Count(LogLevel::Exception), 2);
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "fine.frame"), 2);
}

TEST_F(LifecycleTest, KeptObjectsSurviveASceneLoad) {
    SceneManager::LoadSceneNow("Lifecycle");
    SceneObject* b = FindObjectByPath("B");
    KeepAcrossSceneLoads(b);
    // The kept object is followed by its handle, not its path, since the reloaded scene file
    // brings a B of its own.
    Ref<SceneObject> kept(b);
    Ref<SceneObject> dropped(FindObjectByPath("A"));
    // Unlike LoadSceneNow, this load is carried out by the next frame.
    SceneManager::LoadScene("Lifecycle");
    Frames(1);
    EXPECT_NE(kept.Get(), nullptr);
    EXPECT_EQ(dropped.Get(), nullptr);
    EXPECT_NE(FindObjectByPath("A"), nullptr) << "the new scene's own A";
}

TEST_F(LifecycleTest, CreationHooksFindObjectsLaterInTheSceneFile) {
    SceneManager::LoadSceneNow("Seeking");
    // The result is read from the component after loading, but it was gathered while the scene was
    // still being switched on.
    auto* seeker = FindFirst<Seeker>();
    ASSERT_NE(seeker, nullptr);
    // The later root is active but not yet switched on; the inactive one stays hidden.
    EXPECT_EQ(seeker->found, (std::vector<std::string>{"later", "later-child"}));
}

TEST_F(LifecycleTest, FindsComponentsByTypeWithOrWithoutInactiveObjects) {
    SceneManager::LoadSceneNow("Lifecycle");
    // The three are a, a-child and b; including inactive objects adds sleeper.
    EXPECT_EQ(FindAll<Recorder>().size(), 3u);
    EXPECT_EQ(FindAll<Recorder>(IncludeInactive::Yes).size(), 4u);
    SceneObject* a = FindObjectByPath("A");
    // The search starts at the object itself, so A finds its own recorder first. The search
    // through parents below works alike and gives a-child.
    EXPECT_EQ(a->GetComponentInChildren<Recorder>()->label, "a");
    SceneObject* child = FindObjectByPath("A/Child");
    EXPECT_EQ(child->GetComponentInParent<Recorder>()->label, "a-child");
    EXPECT_EQ(child->GetTransform().Parent()->Object().GetComponent<Recorder>()->label, "a");
    std::vector<Recorder*> found;
    a->GetComponentsInChildren(found);
    EXPECT_EQ(found.size(), 2u);
}

} // namespace
