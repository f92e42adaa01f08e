#pragma once
// A 2D rigid body on its object. Dynamic bodies are moved by the simulation
// and write their pose back into the transform after every physics step;
// kinematic bodies move by their velocity or by MovePosition/MoveRotation and
// push dynamic bodies without being pushed; static bodies never move by
// themselves. Moving the transform from gameplay teleports the body before the
// next step. Colliders on the object and on children without a body of their
// own move with it. Gravity scale is 0 unless set: the arena is seen from above.

#include "engine/Component.h"
#include "engine/Vector.h"

namespace engine {

class Rigidbody2D : public Component {
    ENGINE_TYPE(Rigidbody2D, Component)
public:
    enum class BodyType { Dynamic, Kinematic, Static };

    ~Rigidbody2D() override;

    BodyType GetBodyType() const { return _bodyType; }
    void SetBodyType(BodyType type);

    // World units per second.
    Vector2 Velocity() const;
    void SetVelocity(Vector2 velocity);
    // Degrees per second, counter-clockwise positive.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    float GravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);
    // Dynamic bodies only; the colliders' shapes spread it out.
    float Mass() const { return _mass; }
    void SetMass(float mass);
    float LinearDamping() const { return _linearDamping; }
    void SetLinearDamping(float damping);
    float AngularDamping() const { return _angularDamping; }
    void SetAngularDamping(float damping);
    // A body with fixed rotation never turns by contacts.
    bool FixedRotation() const { return _fixedRotation; }
    void SetFixedRotation(bool fixed);
    // A body that is not simulated, and its colliders, take part in nothing.
    bool Simulated() const { return _simulated; }
    void SetSimulated(bool simulated);

    // The body's pose as the simulation has it (the transform's while the body
    // is not in the world); rotation in degrees.
    Vector2 Position() const;
    float Rotation() const;

    // Moves a kinematic body during the next physics step so that it touches
    // what lies on the way and pushes dynamic bodies it meets; the velocity is
    // what it was afterwards. Dynamic bodies are driven the same way; static
    // bodies are placed.
    void MovePosition(Vector2 position);
    void MoveRotation(float degrees);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    void LeaveWorld();

    BodyType _bodyType = BodyType::Dynamic;
    float _gravityScale = 0.0f;
    float _mass = 1.0f;
    float _linearDamping = 0.0f;
    float _angularDamping = 0.05f;
    bool _fixedRotation = false;
    bool _simulated = true;
    // The velocities while the body is not in the world.
    Vector2 _velocity;
    float _angularVelocity = 0.0f; // degrees per second
    // A move asked for while the body is not in the world, handed to the
    // world when it joins.
    bool _hasMovePosition = false;
    bool _hasMoveRotation = false;
    Vector2 _movePosition;
    float _moveRotation = 0.0f; // degrees
};

} // namespace engine
