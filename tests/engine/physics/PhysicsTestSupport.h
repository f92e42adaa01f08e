/*
 * Gives the physics tests a component that records contacts and a fixture that builds small worlds
 * for it. The six callbacks of ContactLog all go through Record, which stores an Entry and then
 * calls react, so a reaction already finds its own contact in entries. PhysicsTest registers the
 * component before each test, and its static builders return plain pointers to what the engine has
 * created. Tests build objects, call Step and then read the log; one frame per fixed step is what
 * makes their exact counts possible.
 */
#pragma once
// Shared by the physics tests: a component that writes down the contact
// callbacks it gets, and small builders for bodies and colliders.

#include "support/EngineFixture.h"

#include "engine/physics/Physics.h"

#include <functional>
#include <string>
#include <vector>

namespace physicstest {

// Records every contact callback as "TriggerBegin:Other" (the other
// collider's object name) and can react to one.
class ContactLog : public engine::Component {
    ENGINE_TYPE(ContactLog, engine::Component)
public:
    struct Entry {
        std::string kind;
        // Kept as a string of its own, so LastOther and Kinds never have to touch the other
        // object, which may be gone by then.
        std::string other;
        engine::Contact contact;
    };
    std::vector<Entry> entries;
    // Empty unless a test sets it. It runs inside the engine's callback, which lets a test change
    // the world in the middle of a step.
    std::function<void(ContactLog& self, const std::string& kind, const engine::Contact& contact)> react;
    engine::LayerMask mask; // lets data tests read a layer mask field

    // Compares the whole kind without the object's name, so \"TriggerBegin\" counts the Begins
    // from all others together.
    int Count(const std::string& kind) const {
        int n = 0;
        for (const Entry& e : entries) {
            n += e.kind == kind ? 1 : 0;
        }
        return n;
    }
    // "" when nothing came yet.
    std::string LastKind() const { return entries.empty() ? std::string() : entries.back().kind; }
    std::string LastOther() const { return entries.empty() ? std::string() : entries.back().other; }
    std::vector<std::string> Kinds() const {
        std::vector<std::string> out;
        for (const Entry& e : entries) {
            out.push_back(e.kind + ":" + e.other);
        }
        return out;
    }

protected:
    void OnTriggerBegin(const engine::Contact& c) override { Record("TriggerBegin", c); }
    void OnTriggerStay(const engine::Contact& c) override { Record("TriggerStay", c); }
    void OnTriggerEnd(const engine::Contact& c) override { Record("TriggerEnd", c); }
    void OnCollisionBegin(const engine::Contact& c) override { Record("CollisionBegin", c); }
    void OnCollisionStay(const engine::Contact& c) override { Record("CollisionStay", c); }
    void OnCollisionEnd(const engine::Contact& c) override { Record("CollisionEnd", c); }

private:
    void Record(const std::string& kind, const engine::Contact& c) {
        entries.push_back({kind, c.otherObject != nullptr ? c.otherObject->Name() : "?", c});
        if (react) {
            // Keep this last: a reaction may replace the scene, and this component with it, so no
            // member should be used afterwards.
            react(*this, kind, c);
        }
    }
};

class PhysicsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Data names components by type, so ContactLog must be registered before a test builds a
        // scene that uses it.
        engine::TypeRegistry::Register<ContactLog>();
    }

    // One frame per physics step.
    static void Step(int steps = 1) { Frames(steps, engine::Time::FixedDeltaTime()); }

    static engine::SceneObject* Body(const std::string& name, engine::Rigidbody2D::BodyType type,
                                     engine::Vector2 position, engine::Transform* parent = nullptr) {
        engine::SceneObject* object = engine::SceneObject::Create(name, parent);
        // The position is in world space even under a parent, and is set before the body is added,
        // so the body finds its object already in place.
        object->GetTransform().SetPosition(position);
        object->AddComponent<engine::Rigidbody2D>()->SetBodyType(type);
        return object;
    }
    // Has no Rigidbody2D, so a collider put on it behaves as static and reports no attached body.
    static engine::SceneObject* Plain(const std::string& name, engine::Vector2 position,
                                      engine::Transform* parent = nullptr) {
        engine::SceneObject* object = engine::SceneObject::Create(name, parent);
        object->GetTransform().SetPosition(position);
        return object;
    }
    // The size is the full width and height: a box of 1 at x 3 spans 2.5 to 3.5.
    static engine::BoxCollider2D* Box(engine::SceneObject* object, engine::Vector2 size,
                                      bool trigger = false) {
        auto* box = object->AddComponent<engine::BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return box;
    }
    static engine::CircleCollider2D* Circle(engine::SceneObject* object, float radius, bool trigger = false) {
        auto* circle = object->AddComponent<engine::CircleCollider2D>();
        circle->SetRadius(radius);
        circle->SetIsTrigger(trigger);
        return circle;
    }
    static ContactLog* Log(engine::SceneObject* object) { return object->AddComponent<ContactLog>(); }
};

} // namespace physicstest
