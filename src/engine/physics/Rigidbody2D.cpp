/*
 * Keeps a rigid body's settings on the component and mirrors them into a Box2D body while the
 * physics world has one for it. Setters store the value first, then pass it on if a body or world
 * exists. Readers of velocity and pose ask the live body and fall back to the stored fields or the
 * transform. OnEnabled joins the world and hands over moves that were waiting; LeaveWorld copies
 * the last velocities back, so they survive until the next join. Angles are degrees here and
 * radians in Box2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/Log.h"
#include "engine/MathUtil.h"
#include "engine/Reflect.h"
#include "engine/Transform.h"
#include "engine/physics/internal/PhysicsWorld.h"

#include <cmath>

namespace engine {

void Rigidbody2D::Describe(TypeBuilder<Rigidbody2D>& type) {
    DescribeEnum<BodyType>(
        {{BodyType::Dynamic, "Dynamic"}, {BodyType::Kinematic, "Kinematic"}, {BodyType::Static, "Static"}});
    // The fields are bound straight to the members, not to the setters. Velocities and waiting
    // moves are left out of the description.
    type.Field("bodyType", &Rigidbody2D::_bodyType)
        .Field("gravityScale", &Rigidbody2D::_gravityScale)
        .Field("mass", &Rigidbody2D::_mass)
        .Field("linearDamping", &Rigidbody2D::_linearDamping)
        .Field("angularDamping", &Rigidbody2D::_angularDamping)
        .Field("fixedRotation", &Rigidbody2D::_fixedRotation)
        .Field("simulated", &Rigidbody2D::_simulated);
}
ENGINE_DEFINE_TYPE(Rigidbody2D)

namespace {
void ReportNotFinite(const Rigidbody2D& body, const char* what) {
    Log::Error(std::string("Rigidbody2D.") + what + " on '" + body.Object().Path() +
                   "': the value must be finite",
               &body.Object());
}

// The component's body in the world; null while it has none.
b2Body* BodyOf(const Rigidbody2D& rb) {
    const PhysicsWorld* world = PhysicsWorld::Existing();
    return world != nullptr ? world->BodyOf(rb) : nullptr;
}
} // namespace

Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::OnEnabled() {
    PhysicsWorld& world = PhysicsWorld::Get();
    world.AddBody(*this);
    // The body has to be added before a waiting move can be handed over. Each flag is cleared only
    // when the world accepts the move; otherwise the move waits for the next time the component is
    // enabled.
    if (_hasMovePosition && world.MovePosition(*this, _movePosition)) {
        _hasMovePosition = false;
    }
    if (_hasMoveRotation && world.MoveRotation(*this, _moveRotation)) {
        _hasMoveRotation = false;
    }
}

void Rigidbody2D::OnDisabled() {
    LeaveWorld();
}

void Rigidbody2D::OnDestroyed() {
    LeaveWorld();
}

// Reached from both OnDisabled and OnDestroyed, so the fields change only when RemoveBody returns
// velocities.
void Rigidbody2D::LeaveWorld() {
    PhysicsWorld* world = PhysicsWorld::Existing();
    if (world == nullptr) {
        return;
    }
    if (const auto velocities = world->RemoveBody(*this)) {
        _velocity = velocities->linear;
        _angularVelocity = velocities->angular;
    }
}

void Rigidbody2D::SetBodyType(BodyType type) {
    if (_bodyType == type) {
        return;
    }
    // The field changes first, because the world is given only the component, not the new type.
    _bodyType = type;
    if (PhysicsWorld* world = PhysicsWorld::Existing()) {
        world->BodyTypeChanged(*this);
    }
}

Vector2 Rigidbody2D::Velocity() const {
    const b2Body* body = BodyOf(*this);
    if (body == nullptr) {
        return _velocity;
    }
    const b2Vec2 v = body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    if (!Finite(velocity)) {
        ReportNotFinite(*this, "SetVelocity");
        return;
    }
    // Stored even while a body exists; Velocity then reads the body, and LeaveWorld overwrites
    // this copy.
    _velocity = velocity;
    if (b2Body* body = BodyOf(*this)) {
        body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
    }
}

float Rigidbody2D::AngularVelocity() const {
    const b2Body* body = BodyOf(*this);
    return body == nullptr ? _angularVelocity : body->GetAngularVelocity() * Mathf::kRad2Deg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) {
        ReportNotFinite(*this, "SetAngularVelocity");
        return;
    }
    _angularVelocity = degreesPerSecond;
    if (b2Body* body = BodyOf(*this)) {
        // 180 degrees per second reaches Box2D as about 3.14 radians per second.
        body->SetAngularVelocity(degreesPerSecond * Mathf::kDeg2Rad);
    }
}

void Rigidbody2D::SetGravityScale(float scale) {
    _gravityScale = scale;
    if (b2Body* body = BodyOf(*this)) {
        body->SetGravityScale(scale);
    }
}

void Rigidbody2D::SetMass(float mass) {
    // The negated comparison also rejects NaN, since NaN > 0 is false. Infinity passes it and is
    // caught by the second test.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Error("Rigidbody2D.SetMass on '" + Object().Path() + "': the mass must be above 0", &Object());
        return;
    }
    _mass = mass;
    if (PhysicsWorld* world = PhysicsWorld::Existing()) {
        world->UpdateMass(*this);
    }
}

void Rigidbody2D::SetLinearDamping(float damping) {
    _linearDamping = damping;
    if (b2Body* body = BodyOf(*this)) {
        body->SetLinearDamping(damping);
    }
}

void Rigidbody2D::SetAngularDamping(float damping) {
    _angularDamping = damping;
    if (b2Body* body = BodyOf(*this)) {
        body->SetAngularDamping(damping);
    }
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
    _fixedRotation = fixed;
    if (b2Body* body = BodyOf(*this)) {
        body->SetFixedRotation(fixed);
        // Box2D's SetFixedRotation recomputes the mass from the fixtures' densities, so the
        // component's mass has to be put back. A body was found, so the world exists and needs no
        // null check.
        PhysicsWorld::Existing()->UpdateMass(*this);
    }
}

void Rigidbody2D::SetSimulated(bool simulated) {
    _simulated = simulated;
    if (PhysicsWorld* world = PhysicsWorld::Existing()) {
        world->BodySimulatedChanged(*this);
    }
}

Vector2 Rigidbody2D::Position() const {
    const b2Body* body = BodyOf(*this);
    if (body == nullptr) {
        return Vector2(GetTransform().Position());
    }
    const b2Vec2 p = body->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::Rotation() const {
    const b2Body* body = BodyOf(*this);
    if (body == nullptr) {
        // The angle is read from where the turned right axis points in the x-y plane: a quarter
        // turn about z gives (0, 1), and atan2(1, 0) is 90 degrees.
        const Vector3 right = GetTransform().Rotation() * Vector3::Right();
        return std::atan2(right.y, right.x) * Mathf::kRad2Deg;
    }
    return body->GetAngle() * Mathf::kRad2Deg;
}

void Rigidbody2D::MovePosition(Vector2 position) {
    if (!Finite(position)) {
        ReportNotFinite(*this, "MovePosition");
        return;
    }
    if (PhysicsWorld* world = PhysicsWorld::Existing();
        world != nullptr && world->MovePosition(*this, position)) {
        return;
    }
    // A later call before joining replaces the earlier target. The separate flag is needed because
    // any finite position, 0, 0 included, is a valid target.
    _movePosition = position;
    _hasMovePosition = true;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!std::isfinite(degrees)) {
        ReportNotFinite(*this, "MoveRotation");
        return;
    }
    if (PhysicsWorld* world = PhysicsWorld::Existing();
        world != nullptr && world->MoveRotation(*this, degrees)) {
        return;
    }
    _moveRotation = degrees;
    _hasMoveRotation = true;
}

} // namespace engine
