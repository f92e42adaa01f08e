#include "engine/physics/Rigidbody2D.h"

#include "engine/Log.h"
#include "engine/MathUtil.h"
#include "engine/Reflect.h"
#include "engine/Transform.h"
#include "engine/physics/PhysicsWorld.h"

#include <cmath>

namespace engine {

void Rigidbody2D::Describe(TypeBuilder<Rigidbody2D>& type) {
    DescribeEnum<BodyType>(
        {{BodyType::Dynamic, "Dynamic"}, {BodyType::Kinematic, "Kinematic"}, {BodyType::Static, "Static"}});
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
bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

void ReportNotFinite(const Rigidbody2D& body, const char* what) {
    Log::Error(std::string("Rigidbody2D.") + what + " on '" + body.Object().Path() +
                   "': the value must be finite",
               &body.Object());
}
} // namespace

Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::OnEnabled() {
    PhysicsWorld::Get().AddBody(*this);
}

void Rigidbody2D::OnDisabled() {
    if (PhysicsWorld* world = PhysicsWorld::Existing()) {
        world->RemoveBody(*this);
    }
}

void Rigidbody2D::OnDestroyed() {
    if (PhysicsWorld* world = PhysicsWorld::Existing()) {
        world->RemoveBody(*this);
    }
}

void Rigidbody2D::SetBodyType(BodyType type) {
    if (_bodyType == type) {
        return;
    }
    _bodyType = type;
    if (_body != nullptr) {
        PhysicsWorld::Get().BodyTypeChanged(*this);
    }
}

Vector2 Rigidbody2D::Velocity() const {
    if (_body == nullptr) {
        return _velocity;
    }
    const b2Vec2 v = _body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    if (!Finite(velocity)) {
        ReportNotFinite(*this, "SetVelocity");
        return;
    }
    _velocity = velocity;
    if (_body != nullptr) {
        _body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
    }
}

float Rigidbody2D::AngularVelocity() const {
    return _body == nullptr ? _angularVelocity : _body->GetAngularVelocity() * Mathf::kRad2Deg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) {
        ReportNotFinite(*this, "SetAngularVelocity");
        return;
    }
    _angularVelocity = degreesPerSecond;
    if (_body != nullptr) {
        _body->SetAngularVelocity(degreesPerSecond * Mathf::kDeg2Rad);
    }
}

void Rigidbody2D::SetGravityScale(float scale) {
    _gravityScale = scale;
    if (_body != nullptr) {
        _body->SetGravityScale(scale);
    }
}

void Rigidbody2D::SetMass(float mass) {
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Error("Rigidbody2D.SetMass on '" + Object().Path() + "': the mass must be above 0", &Object());
        return;
    }
    _mass = mass;
    if (_body != nullptr) {
        PhysicsWorld::Get().UpdateMass(*this);
    }
}

void Rigidbody2D::SetLinearDamping(float damping) {
    _linearDamping = damping;
    if (_body != nullptr) {
        _body->SetLinearDamping(damping);
    }
}

void Rigidbody2D::SetAngularDamping(float damping) {
    _angularDamping = damping;
    if (_body != nullptr) {
        _body->SetAngularDamping(damping);
    }
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
    _fixedRotation = fixed;
    if (_body != nullptr) {
        _body->SetFixedRotation(fixed);
        PhysicsWorld::Get().UpdateMass(*this);
    }
}

void Rigidbody2D::SetSimulated(bool simulated) {
    _simulated = simulated;
    if (_body != nullptr) {
        PhysicsWorld::Get().BodySimulatedChanged(*this);
    }
}

Vector2 Rigidbody2D::Position() const {
    if (_body == nullptr) {
        return Vector2(GetTransform().Position());
    }
    const b2Vec2 p = _body->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::Rotation() const {
    if (_body == nullptr) {
        const Vector3 right = GetTransform().Rotation() * Vector3::Right();
        return std::atan2(right.y, right.x) * Mathf::kRad2Deg;
    }
    return _body->GetAngle() * Mathf::kRad2Deg;
}

void Rigidbody2D::MovePosition(Vector2 position) {
    if (!Finite(position)) {
        ReportNotFinite(*this, "MovePosition");
        return;
    }
    _movePosition = position;
    _hasMovePosition = true;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!std::isfinite(degrees)) {
        ReportNotFinite(*this, "MoveRotation");
        return;
    }
    _moveRotation = degrees;
    _hasMoveRotation = true;
}

} // namespace engine
