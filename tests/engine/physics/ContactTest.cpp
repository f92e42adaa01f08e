// Which contact callbacks fire, to whom, and when.

#include "PhysicsTestSupport.h"

#include "engine/Reflect.h"

#include <functional>
#include <stdexcept>

using namespace engine;
using physicstest::ContactLog;
using BodyType = Rigidbody2D::BodyType;

namespace {

class ContactTest : public physicstest::PhysicsTest {};

// Stands for gameplay code that fails in a callback. It goes ahead of a ContactLog on the same
// object, so the log hears the contact only if the throw did not end the calls to the object's
// other components.
class Thrower : public Component {
    ENGINE_TYPE(Thrower, Component)
protected:
    void OnTriggerBegin(const Contact&) override { throw std::runtime_error("boom"); }
};
void Thrower::Describe(TypeBuilder<Thrower>&) {}
ENGINE_DEFINE_TYPE(Thrower)

enum class Expect { Nothing, Trigger, Collision };

// One row of the table: two bodies, which colliders are triggers, and what both sides must hear.
// One trigger flag on either side is enough to make it a trigger pair, which then gets no
// collision callbacks.
struct PairCase {
    BodyType typeA;
    BodyType typeB;
    bool triggerA;
    bool triggerB;
    Expect expect;
};

// Box2D pairs nothing unless a body is dynamic; triggers still must be seen.
const PairCase kPairCases[] = {
    {BodyType::Dynamic, BodyType::Static, false, false, Expect::Collision},
    {BodyType::Dynamic, BodyType::Kinematic, false, false, Expect::Collision},
    {BodyType::Dynamic, BodyType::Dynamic, false, false, Expect::Collision},
    {BodyType::Dynamic, BodyType::Static, true, false, Expect::Trigger},
    {BodyType::Dynamic, BodyType::Kinematic, false, true, Expect::Trigger},
    {BodyType::Kinematic, BodyType::Kinematic, true, false, Expect::Trigger},
    {BodyType::Kinematic, BodyType::Kinematic, true, true, Expect::Trigger},
    {BodyType::Kinematic, BodyType::Static, false, true, Expect::Trigger},
    {BodyType::Static, BodyType::Static, true, false, Expect::Trigger},
    {BodyType::Kinematic, BodyType::Kinematic, false, false, Expect::Nothing},
    {BodyType::Kinematic, BodyType::Static, false, false, Expect::Nothing},
};

} // namespace

// Builds each row as its own overlapping pair, then counts callbacks over three phases: three
// single steps, one frame that holds three steps, and the parting. The counts are exact, so a
// doubled callback fails as surely as a missed one.
TEST_F(ContactTest, BodyTypesAndTriggersDecideWhichCallbacksFire) {
    struct Made {
        ContactLog* a;
        ContactLog* b;
        SceneObject* objectB;
    };
    std::vector<Made> made;
    float y = 0.0f;
    for (const PairCase& c : kPairCases) {
        // Unit boxes 0.6 apart overlap by 0.4 from the start: A spans -0.5 to 0.5 in x and B spans
        // 0.1 to 1.1.
        SceneObject* a = Body("A", c.typeA, {0.0f, y});
        SceneObject* b = Body("B", c.typeB, {0.6f, y});
        Box(a, {1.0f, 1.0f}, c.triggerA);
        Box(b, {1.0f, 1.0f}, c.triggerB);
        made.push_back({Log(a), Log(b), b});
        y += 100.0f; // far apart: every case has a world of its own
    }
    // The first step gives the Begin and the next two give a Stay each, hence the 1 and 2 below.
    Step(3);
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const Expect expect = kPairCases[i].expect;
        for (ContactLog* log : {made[i].a, made[i].b}) {
            EXPECT_EQ(log->Count("TriggerBegin"), expect == Expect::Trigger ? 1 : 0);
            EXPECT_EQ(log->Count("TriggerStay"), expect == Expect::Trigger ? 2 : 0);
            EXPECT_EQ(log->Count("CollisionBegin"), expect == Expect::Collision ? 1 : 0);
            EXPECT_EQ(log->Count("CollisionStay"), expect == Expect::Collision ? 2 : 0);
        }
        if (expect == Expect::Collision) {
            ASSERT_FALSE(made[i].a->entries.empty());
            const Contact& contact = made[i].a->entries.front().contact;
            EXPECT_GE(contact.pointCount, 1);
            // A is on the left: B pushes it towards -x.
            EXPECT_LT(contact.points[0].normal.x, -0.9f);
        }
    }
    // Three steps in one frame: three stays.
    Frames(1, 3.0 * Time::FixedDeltaTime());
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        // A pair reports one kind only, so the sum is 2 stays from before plus 3 from this frame.
        // Stays sent once per frame would give 3 instead of 5.
        const int stays = made[i].a->Count("TriggerStay") + made[i].a->Count("CollisionStay");
        EXPECT_EQ(stays, kPairCases[i].expect == Expect::Nothing ? 0 : 5);
    }
    for (Made& m : made) {
        // Ten units part the one-unit boxes, yet stay well within the 100 between rows, so B meets
        // no other case.
        m.objectB->GetTransform().Translate({0.0f, 10.0f, 0.0f});
    }
    Step(2);
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const Expect expect = kPairCases[i].expect;
        for (ContactLog* log : {made[i].a, made[i].b}) {
            EXPECT_EQ(log->Count("TriggerEnd"), expect == Expect::Trigger ? 1 : 0);
            EXPECT_EQ(log->Count("CollisionEnd"), expect == Expect::Collision ? 1 : 0);
            // LastKind gives the empty string only when nothing was recorded, so this checks the
            // Nothing rows for every kind of callback at once.
            EXPECT_EQ(log->LastKind(), expect == Expect::Nothing   ? ""
                                       : expect == Expect::Trigger ? "TriggerEnd"
                                                                   : "CollisionEnd");
        }
    }
}

// A contact of a child's collider must reach the child and also the object that holds the body.
// Hand spans 0.25 to 0.75 in x and Coin 0.5 to 0.7, so they overlap, while Bot's circle ends at
// 0.3 and stays clear of the coin until the bot moves.
TEST_F(ContactTest, CallbacksReachTheColliderObjectAndTheBodyObjectOnceEach) {
    SceneObject* bot = Body("Bot", BodyType::Kinematic, {0.0f, 0.0f});
    SceneObject* hand = Plain("Hand", {0.5f, 0.0f}, &bot->GetTransform());
    Box(hand, {0.5f, 0.5f}, true);
    Circle(bot, 0.3f, true); // on the body's own object
    ContactLog* botLog = Log(bot);
    ContactLog* handLog = Log(hand);
    ContactLog* sleepy = Log(bot);
    SceneObject* coin = Plain("Coin", {0.6f, 0.0f});
    Box(coin, {0.2f, 0.2f});
    coin->AddComponent<Thrower>(); // throws before the log on the same object hears
    ContactLog* coinLog = Log(coin);
    auto* botBody = bot->GetComponent<Rigidbody2D>();

    Frames(1, 0.0); // first frames, no physics step yet
    sleepy->SetEnabled(false);
    testsupport::LogCapture capture;
    Step();
    ASSERT_EQ(botLog->Kinds(), std::vector<std::string>{"TriggerBegin:Coin"});
    EXPECT_EQ(handLog->Kinds(), std::vector<std::string>{"TriggerBegin:Coin"});
    EXPECT_TRUE(sleepy->entries.empty());
    // The coin is told of Hand, which owns the touching collider, and not of Bot, which owns the
    // body. That there is an entry at all shows that Thrower's exception did not silence the log
    // behind it.
    ASSERT_EQ(coinLog->Kinds(), std::vector<std::string>{"TriggerBegin:Hand"});
    EXPECT_EQ(capture.Count(LogLevel::Exception), 1);
    EXPECT_TRUE(capture.Contains("Thrower.OnTriggerBegin"));

    // Refers into the entries vector, so it must not be used after the next Step, whose callbacks
    // may make the vector grow and move.
    const Contact& seenByBot = botLog->entries.front().contact;
    EXPECT_EQ(seenByBot.collider, hand->GetComponent<Collider2D>());
    EXPECT_EQ(seenByBot.rigidbody, botBody);
    EXPECT_EQ(seenByBot.otherObject, coin);
    EXPECT_EQ(seenByBot.otherRigidbody, nullptr); // a collider on a static body of its own
    EXPECT_TRUE(seenByBot.isTrigger);
    const Contact& seenByCoin = coinLog->entries.front().contact;
    EXPECT_EQ(seenByCoin.otherRigidbody, botBody);
    EXPECT_EQ(seenByCoin.otherObject->GetTransform().Parent(), &bot->GetTransform());

    // The body's own circle reaches the coin too: the bot hears that once.
    bot->GetTransform().SetPosition({0.4f, 0.0f});
    // The circle now reaches x 0.7, past the coin's edge at 0.5. Hand has ridden along to 0.65 and
    // still overlaps the coin, so it gets no second Begin, while Bot counts one for each of its
    // two colliders.
    Step();
    EXPECT_EQ(botLog->Count("TriggerBegin"), 2);
    EXPECT_EQ(handLog->Count("TriggerBegin"), 1);
}

// Runs the same leaving and return for a kinematic trigger and a dynamic solid, each taken out by
// its collider's switch or by its object's. B only listens, so what it hears comes from the change
// to A.
TEST_F(ContactTest, ContactsEndWhenAColliderLeavesOrIsSwitchedOffAndComeBackAfter) {
    struct Case {
        const char* what;
        BodyType typeA; // B is static and solid; A is a trigger unless dynamic
        bool deactivate;
    };
    for (const Case c : {Case{"kinematic trigger switched off", BodyType::Kinematic, false},
                         Case{"kinematic trigger deactivated", BodyType::Kinematic, true},
                         Case{"dynamic collider switched off", BodyType::Dynamic, false},
                         Case{"dynamic collider deactivated", BodyType::Dynamic, true}}) {
        SCOPED_TRACE(c.what);
        Engine::Reset();
        SceneObject* a = Body("A", c.typeA, {0.0f, 0.0f});
        Collider2D* collider = Box(a, {1.0f, 1.0f}, c.typeA != BodyType::Dynamic);
        SceneObject* b = Plain("B", {0.6f, 0.0f});
        Box(b, {1.0f, 1.0f});
        ContactLog* log = Log(b);
        const std::string kind = c.typeA == BodyType::Dynamic ? "Collision" : "Trigger";
        Step(2);
        ASSERT_EQ(log->Count(kind + "Begin"), 1);

        if (c.deactivate) {
            a->SetActive(false);
        } else {
            collider->SetEnabled(false);
        }
        // Three steps and a count of exactly 1: the End must not repeat while A stays out.
        Step(3);
        EXPECT_EQ(log->Count(kind + "End"), 1);
        EXPECT_EQ(log->LastKind(), kind + "End");
        EXPECT_EQ(log->LastOther(), "A");
        // The ray ends at x -0.1, past the place of A's left edge at -0.5 but short of B's at 0.1,
        // so only A could stop it.
        EXPECT_FALSE(Physics2D::Raycast({-3.0f, 0.0f}, {1.0f, 0.0f}, 2.9f).has_value())
            << "not hit while out";

        if (c.deactivate) {
            a->SetActive(true);
        } else {
            collider->SetEnabled(true);
        }
        Step(3);
        EXPECT_EQ(log->Count(kind + "Begin"), 2);
        EXPECT_EQ(log->LastKind(), kind + "Stay");
    }
}

// Ignoring a pair ends its running contact like a real parting, and lifting the ignore starts a
// new one. The Begin count follows this: 1 at first, 2 after the lift, 3 once A has left and come
// back.
TEST_F(ContactTest, IgnoredPairsEndTheirContactAndAreForgottenWhenAColliderLeaves) {
    for (const BodyType type : {BodyType::Kinematic, BodyType::Dynamic}) {
        SCOPED_TRACE(type == BodyType::Kinematic ? "kinematic trigger" : "dynamic solid");
        Engine::Reset();
        SceneObject* a = Body("A", type, {0.0f, 0.0f});
        Collider2D* colliderA = Box(a, {1.0f, 1.0f}, type == BodyType::Kinematic);
        SceneObject* b = Plain("B", {0.6f, 0.0f});
        Collider2D* colliderB = Box(b, {1.0f, 1.0f});
        ContactLog* log = Log(b);
        const std::string kind = type == BodyType::Dynamic ? "Collision" : "Trigger";
        Step(2);
        ASSERT_EQ(log->Count(kind + "Begin"), 1);

        Physics2D::IgnoreCollision(colliderA, colliderB);
        // Asked in the opposite order from the call above, since the ignore belongs to the pair
        // and has no direction.
        EXPECT_TRUE(Physics2D::GetIgnoreCollision(colliderB, colliderA));
        Step(3);
        EXPECT_EQ(log->Count(kind + "End"), 1);
        EXPECT_EQ(log->LastKind(), kind + "End");

        Physics2D::IgnoreCollision(colliderA, colliderB, false);
        Step(3);
        EXPECT_EQ(log->Count(kind + "Begin"), 2);

        Physics2D::IgnoreCollision(colliderA, colliderB);
        // Off and on again with no step in between: leaving must wipe the ignored pair at once,
        // without waiting for the physics to run.
        a->SetActive(false);
        a->SetActive(true);
        EXPECT_FALSE(Physics2D::GetIgnoreCollision(colliderA, colliderB));
        Step(3);
        EXPECT_EQ(log->Count(kind + "Begin"), 3);
    }
}

// Each case changes the world from inside the player's first TriggerBegin. The step must still
// deliver the bot's callback, and the check runs two steps later, when the change must have taken
// hold.
TEST_F(ContactTest, WorldChangesMadeInsideCallbacksTakeEffectAfterTheStep) {
    struct Case {
        const char* what;
        std::function<void(SceneObject& self, SceneObject& other)> change;
        std::function<void(SceneObject* self, SceneObject* other)> check;
    };
    const Case cases[] = {
        {"deactivate the other object", [](SceneObject&, SceneObject& other) { other.SetActive(false); },
         [](SceneObject*, SceneObject*) {
             // Only the weapon is on layer 3, with its right edge at x 1.1. The ray runs from 5 to
             // 1, so it would hit the weapon if that were still in the world.
             EXPECT_FALSE(Physics2D::Raycast({5.0f, 0.0f}, {-1.0f, 0.0f}, 4.0f, LayerMask::Of(3)));
         }},
        {"deactivate itself", [](SceneObject& self, SceneObject&) { self.SetActive(false); },
         [](SceneObject* self, SceneObject*) { EXPECT_FALSE(self->ActiveInHierarchy()); }},
        {"destroy the other object", [](SceneObject&, SceneObject& other) { Destroy(&other); },
         [](SceneObject*, SceneObject* other) { EXPECT_EQ(other, nullptr); }},
        {"switch its collider off",
         [](SceneObject& self, SceneObject&) { self.GetComponent<Collider2D>()->SetEnabled(false); },
         [](SceneObject* self, SceneObject*) {
             EXPECT_EQ(self->GetComponent<ContactLog>()->LastKind(), "TriggerEnd");
         }},
        {"turn its body kinematic",
         [](SceneObject& self, SceneObject&) {
             self.GetComponent<Rigidbody2D>()->SetBodyType(BodyType::Kinematic);
         },
         [](SceneObject* self, SceneObject*) {
             EXPECT_EQ(self->GetComponent<Rigidbody2D>()->GetBodyType(), BodyType::Kinematic);
             // The overlap goes on, now found between two kinematic bodies.
             EXPECT_EQ(self->GetComponent<ContactLog>()->LastKind(), "TriggerStay");
         }},
        {"take the other into its hand",
         [](SceneObject& self, SceneObject& other) { other.GetTransform().SetParent(&self.GetTransform()); },
         [](SceneObject* self, SceneObject* other) {
             // The other keeps its own body; it now rides along.
             self->GetTransform().Translate({0.0f, 20.0f, 0.0f});
             Step();
             EXPECT_NEAR(other->GetComponent<Rigidbody2D>()->Position().y, 20.0f, 1e-4f);
         }},
        {"destroy its own body",
         [](SceneObject& self, SceneObject&) { Destroy(self.GetComponent<Rigidbody2D>()); },
         [](SceneObject* self, SceneObject*) {
             EXPECT_EQ(self->GetComponent<Collider2D>()->AttachedRigidbody(), nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Reset();
        // Box2D's own contacts (a dynamic body) and the scanned ones (kinematic).
        SceneObject* player = Body("Player", BodyType::Dynamic, {0.0f, 0.0f});
        // In x the player spans -0.5 to 0.5, the weapon 0.1 to 1.1 and the bot 0.7 to 1.7. The
        // weapon overlaps both, while player and bot are 0.2 apart, so there are just two touching
        // pairs.
        Box(player, {1.0f, 1.0f});
        SceneObject* weapon = Body("Weapon", BodyType::Kinematic, {0.6f, 0.0f});
        Box(weapon, {1.0f, 1.0f}, true);
        weapon->SetLayer(3);
        SceneObject* bot = Body("Bot", BodyType::Kinematic, {1.2f, 0.0f});
        Box(bot, {1.0f, 1.0f});
        ContactLog* playerLog = Log(player);
        ContactLog* botLog = Log(bot);
        bool changed = false;
        for (auto [log, self] : {std::pair{playerLog, player}, std::pair{botLog, bot}}) {
            // self is copied because the loop's own variable is gone after each pass, while this
            // runs later, inside Step. The other captures live outside the loop.
            log->react = [&, self = self](ContactLog&, const std::string& kind, const Contact& contact) {
                if (kind == "TriggerBegin" && self == player && !changed) {
                    changed = true;
                    c.change(*self, *contact.otherObject);
                }
            };
        }
        // The raw weapon pointer would dangle once the weapon is destroyed; the Ref gives null
        // instead.
        const Ref<SceneObject> weaponRef(weapon);
        Step(1);
        ASSERT_TRUE(changed);
        EXPECT_EQ(botLog->Count("TriggerBegin"), 1) << "the rest of the step's callbacks still arrive";
        Step(2);
        c.check(player, weaponRef.Get());
    }
}

// The player's callback swaps the whole scene while the step is still handing out contacts. The
// second log on the player and the one on the weapon are receivers that the step must not call
// once they are freed.
TEST_F(ContactTest, ACallbackThatReplacesTheSceneStopsTheCallsToWhatItFreed) {
    SceneObject* player = Body("Player", BodyType::Dynamic, {0.0f, 0.0f});
    Box(player, {1.0f, 1.0f});
    SceneObject* weapon = Body("Weapon", BodyType::Kinematic, {0.6f, 0.0f});
    Box(weapon, {1.0f, 1.0f}, true);
    SceneObject* bot = Body("Bot", BodyType::Kinematic, {1.2f, 0.0f});
    Box(bot, {1.0f, 1.0f});
    ContactLog* first = Log(player);
    Log(player); // a second receiver on the object that goes
    Log(weapon);
    const Ref<SceneObject> playerRef(player);
    const Ref<SceneObject> weaponRef(weapon);
    int loads = 0;
    first->react = [&](ContactLog&, const std::string& kind, const Contact&) {
        // The count rises with each TriggerBegin that arrives, but only the first replaces the
        // scene. A value of 1 afterwards therefore means that no second one came.
        if (kind == "TriggerBegin" && loads++ == 0) {
            SceneManager::CreateEmptyScene("Elsewhere");
        }
    };
    Step(1);
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(playerRef);
    EXPECT_FALSE(weaponRef);
    Step(2); // nothing is left to touch
}
