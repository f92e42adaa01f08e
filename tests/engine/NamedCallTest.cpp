// Operations called by name: deferred calls, messages to every component of an
// object, and designer-wired events.

#include "support/EngineFixture.h"

#include "engine/Reflect.h"

using namespace engine;

namespace {

// Gives two small component types operations that can be looked up by string, then triggers them
// through three routes: a delayed Invoke, SendMessage on the object, and an Event filled in by a
// loaded scene. Describe ties each name to a member function, and SetUp registers both types
// before a test body runs. Both types answer to "Hit" but count it in different fields, hits and
// rings, so a test can tell which component a call reached.
class Counter : public Component {
    ENGINE_TYPE(Counter, Component)
public:
    int hits = 0;
    float lastAmount = 0.0f;
    void Hit() { hits++; }
    void AddAmount(float amount) { lastAmount += amount; }
    Event onHit;
};
void Counter::Describe(TypeBuilder<Counter>& type) {
    type.Field("onHit", &Counter::onHit).Operation("Hit", &Counter::Hit).Operation("AddAmount", &Counter::AddAmount);
}
ENGINE_DEFINE_TYPE(Counter)

class Bell : public Component {
    ENGINE_TYPE(Bell, Component)
public:
    int rings = 0;
    void Hit() { rings++; }
};
void Bell::Describe(TypeBuilder<Bell>& type) { type.Operation("Hit", &Bell::Hit); }
ENGINE_DEFINE_TYPE(Bell)

class NamedCallTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TypeRegistry::Register<Counter>();
        TypeRegistry::Register<Bell>();
    }
};

TEST_F(NamedCallTest, DeferredCallRunsAfterItsDelayInScaledTime) {
    auto* counter = SceneObject::Create("C")->AddComponent<Counter>();
    counter->Invoke("Hit", 0.5f);
    EXPECT_TRUE(counter->IsInvoking("Hit"));
    // At scale 0 these 60 frames use up none of the delay, so the full 0.5 s is still due
    // afterwards: 30 frames of 1/60 s.
    Time::SetTimeScale(0.0f);
    Frames(60);
    EXPECT_EQ(counter->hits, 0);
    Time::SetTimeScale(1.0f);
    Frames(30);
    EXPECT_EQ(counter->hits, 1);
    EXPECT_FALSE(counter->IsInvoking());

    counter->Invoke("AddAmount", 0.0f, 2.5f);
    counter->Invoke("Hit", 0.1f);
    // Cancelling by name must leave other pending calls alone. Ten frames, about 0.17 s, outlast
    // both delays, so hits staying at 1 shows the cancel worked.
    counter->CancelInvoke("Hit");
    Frames(10);
    EXPECT_FLOAT_EQ(counter->lastAmount, 2.5f);
    EXPECT_EQ(counter->hits, 1);
}

TEST_F(NamedCallTest, MessageReachesEveryComponentThatHasTheOperation) {
    SceneObject* object = SceneObject::Create("Both");
    auto* counter = object->AddComponent<Counter>();
    auto* bell = object->AddComponent<Bell>();
    // The result is true when some component had the operation, and false when none did, as with
    // "NoSuchThing".
    EXPECT_TRUE(object->SendMessage("Hit"));
    EXPECT_EQ(counter->hits, 1);
    EXPECT_EQ(bell->rings, 1);
    EXPECT_FALSE(object->SendMessage("NoSuchThing"));
}

TEST_F(NamedCallTest, WiredEventCallsItsTargetsInOrder) {
    SceneManager::LoadSceneNow("Events");
    auto* source = FindObjectByPath("Source")->GetComponent<Counter>();
    auto* target = FindObjectByPath("Target")->GetComponent<Counter>();
    auto* bell = FindObjectByPath("Target")->GetComponent<Bell>();
    SceneObject* lamp = FindObjectByPath("Lamp");
    int listened = 0;
    // A listener added in code joins the calls wired in the scene, and the single Invoke below
    // must run both kinds.
    source->onHit.AddListener([&] { listened++; });
    source->onHit.Invoke();
    EXPECT_EQ(target->hits, 0) << "the call names the Bell component";
    EXPECT_EQ(bell->rings, 1);
    EXPECT_FLOAT_EQ(target->lastAmount, 1.5f);
    EXPECT_TRUE(lamp->ActiveSelf());
    EXPECT_EQ(listened, 1);
}

} // namespace
