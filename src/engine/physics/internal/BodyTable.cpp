/*
 * Keeps Box2D bodies and transforms in agreement around each physics step. SyncMoved carries
 * transform changes into the bodies, ApplyMoves turns requested moves into velocities, FinishMoves
 * undoes that after the step, and WriteBack carries the simulated poses into the transforms. Both
 * directions rely on the slot's stored version and synced pose: the version tells whether the
 * transform changed since the last match, the pose whether the body has to follow or has moved.
 * _slots and _moves share row numbers, and _links maps a component to its row and body, so adding
 * or removing has to update all three.
 */
#include "engine/physics/internal/BodyTable.h"

#include "engine/Log.h"
#include "engine/MathUtil.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"

#include <box2d/box2d.h>

#include <cmath>

namespace engine {

namespace {

b2BodyType ToBox2D(Rigidbody2D::BodyType type) {
    switch (type) {
    case Rigidbody2D::BodyType::Dynamic:
        return b2_dynamicBody;
    case Rigidbody2D::BodyType::Kinematic:
        return b2_kinematicBody;
    case Rigidbody2D::BodyType::Static:
        return b2_staticBody;
    }
    // Reached only by a value outside the enumerators.
    return b2_staticBody;
}

} // namespace

BodyTable::BodyTable() {
    // Room for a full arena, so that steps in play do not allocate.
    _slots.reserve(256);
    _moves.reserve(256);
}

// Callers compute the transform's pose first, so that the version stored here is the settled one.
// A version taken too early would make the next sync see a change that nobody made.
void BodyTable::MatchTransform(BodySlot& slot) {
    slot.version = slot.transform->Version();
    slot.world = RowsOf(slot.transform->LocalToWorld());
}

int BodyTable::Add(Rigidbody2D& rb, b2World& world) {
    Transform& transform = rb.GetTransform();
    BodyPose pose = PoseOf(transform);
    if (!pose.finite) {
        Log::Error("Rigidbody2D on '" + rb.Object().Path() +
                       "': the transform is not finite; the body starts at 0, 0",
                   &rb.Object());
        // The default pose also becomes the synced one, and the current version is recorded, so
        // the body stays there until the transform changes again.
        pose = BodyPose{};
    }
    const Vector2 velocity = rb.Velocity(); // the component's own, while it has no body
    b2BodyDef def;
    def.type = ToBox2D(rb.GetBodyType());
    def.position.Set(pose.position.x, pose.position.y);
    def.angle = pose.angle;
    def.linearVelocity.Set(velocity.x, velocity.y);
    def.angularVelocity = rb.AngularVelocity() * Mathf::kDeg2Rad;
    def.linearDamping = rb.LinearDamping();
    def.angularDamping = rb.AngularDamping();
    def.gravityScale = rb.GravityScale();
    def.fixedRotation = rb.FixedRotation();
    def.enabled = rb.Simulated();
    def.allowSleep = false;
    def.awake = true;
    // Leads from a b2Body back to its component, so the component must stay at this address while
    // the body lives.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
    const int row = static_cast<int>(_slots.size());
    BodySlot slot;
    slot.rigidbody = &rb;
    slot.body = world.CreateBody(&def);
    slot.transform = &transform;
    slot.synced = pose;
    MatchTransform(slot);
    _slots.push_back(slot);
    _moves.emplace_back();
    // Linked last: until now the velocity getters above found no body and returned the component's
    // stored values.
    _links.Claim(rb.RefId()) = Link{row, slot.body};
    return row;
}

BodyTable::Velocities BodyTable::VelocitiesOf(int row) const {
    const b2Body* body = _slots[static_cast<std::size_t>(row)].body;
    const b2Vec2 velocity = body->GetLinearVelocity();
    return {{velocity.x, velocity.y}, body->GetAngularVelocity() * Mathf::kRad2Deg};
}

// Destroying a b2Body destroys its fixtures too, so colliders that hold fixture pointers must be
// detached first, and velocities that are still wanted must be read before. With rows 0 to 4,
// removing row 1 moves row 4 into it and returns 4; removing row 4 moves nothing and returns -1.
// ColliderTable::BodyMoved takes such a pair of rows to renumber the colliders.
int BodyTable::Remove(int row, b2World& world) {
    const auto at = static_cast<std::size_t>(row);
    world.DestroyBody(_slots[at].body);
    _links.Claim(_slots[at].rigidbody->RefId()) = Link{};
    const std::size_t last = _slots.size() - 1;
    int movedFrom = -1;
    if (at != last) {
        _slots[at] = _slots[last];
        _moves[at] = _moves[last];
        _links.Claim(_slots[at].rigidbody->RefId()).row = row;
        movedFrom = static_cast<int>(last);
    }
    _slots.pop_back();
    _moves.pop_back();
    return movedFrom;
}

void BodyTable::SetType(int row, Rigidbody2D::BodyType type) {
    // Box2D recomputes the mass from the fixtures' densities when the type changes, so the
    // component's mass holds again only after UpdateMass.
    _slots[static_cast<std::size_t>(row)].body->SetType(ToBox2D(type));
}

void BodyTable::SetEnabled(int row, bool enabled) {
    _slots[static_cast<std::size_t>(row)].body->SetEnabled(enabled);
}

void BodyTable::UpdateMass(int row) {
    const BodySlot& slot = _slots[static_cast<std::size_t>(row)];
    b2Body* body = slot.body;
    if (body->GetType() != b2_dynamicBody) {
        return;
    }
    // The shapes say where the mass sits and how it spreads; the component
    // says how much there is.
    float shapeMass = 0.0f;
    b2Vec2 center(0.0f, 0.0f);
    float inertia = 0.0f;
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        if (fixture->GetDensity() <= 0.0f) {
            continue;
        }
        b2MassData data;
        fixture->GetMassData(&data);
        shapeMass += data.mass;
        center += data.mass * data.center;
        inertia += data.I;
    }
    const float wanted = slot.rigidbody->Mass();
    b2MassData mass;
    // A mass that is zero, negative or not finite falls back to 1.
    mass.mass = wanted > 0.0f && std::isfinite(wanted) ? wanted : 1.0f;
    // Box2D gives and takes inertia about the body's origin, so it is shifted to the centre of
    // mass, scaled there, and shifted back. Two shapes of mass 1 at x = 1 and x = 3 with inertias
    // 1.5 and 9.5 have their centre at x = 2 and a central inertia of 11 - 2 * 4 = 3. For a wanted
    // mass of 4 that becomes 3 * 2 + 4 * 4 = 22.
    if (shapeMass > 0.0f) {
        center *= 1.0f / shapeMass;
        const float centralInertia = inertia - shapeMass * b2Dot(center, center);
        mass.center = center;
        mass.I = centralInertia * (mass.mass / shapeMass) + mass.mass * b2Dot(center, center);
    } else {
        mass.center.SetZero();
        mass.I = 0.0f; // nothing solid to spin about
    }
    body->SetMassData(&mass);
}

void BodyTable::MovePosition(int row, Vector2 position) {
    BodyMove& move = _moves[static_cast<std::size_t>(row)];
    // A second request before the step replaces the target. Position and rotation have separate
    // flags, so one can be driven without the other.
    move.position = true;
    move.target = position;
    _anyMoves = true;
}

void BodyTable::MoveRotation(int row, float degrees) {
    BodyMove& move = _moves[static_cast<std::size_t>(row)];
    move.rotation = true;
    move.targetDegrees = degrees;
    _anyMoves = true;
}

void BodyTable::SyncMoved() {
    // The versions sit in the rows, so that the common case (nothing moved)
    // reads as little memory as possible.
    for (BodySlot& slot : _slots) {
        if (slot.transform->Version() != slot.version) {
            Sync(slot);
        }
    }
}

void BodyTable::Sync(BodySlot& slot) {
    Transform& transform = *slot.transform;
    if (transform.Version() == slot.version) {
        return;
    }
    const BodyPose pose = PoseOf(transform); // also brings the transform up to date, so the version is final
    // Recorded even when the pose turns out not to be finite, so the same bad transform is not
    // examined again at every step.
    MatchTransform(slot);
    if (!pose.finite) {
        if (!slot.badPoseReported) {
            const Rigidbody2D& rb = *slot.rigidbody;
            Log::Error("Rigidbody2D on '" + rb.Object().Path() +
                           "': the transform is not finite; the body stays where it was",
                       &rb.Object());
            // Logged once for a run of bad poses; the next finite pose arms the report again.
            slot.badPoseReported = true;
        }
        return;
    }
    slot.badPoseReported = false;
    // The version also changes for moves that do not concern the body, such as one along z only.
    // Those stop here and do not teleport it.
    if (pose.position.x == slot.synced.position.x && pose.position.y == slot.synced.position.y &&
        pose.angle == slot.synced.angle) {
        return;
    }
    slot.body->SetTransform(b2Vec2(pose.position.x, pose.position.y), pose.angle);
    slot.synced = pose;
}

void BodyTable::ApplyMoves(float step) {
    if (!_anyMoves) {
        return;
    }
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        BodyMove& move = _moves[i];
        if (!move.position && !move.rotation) {
            continue;
        }
        BodySlot& slot = _slots[i];
        b2Body* body = slot.body;
        // Placed through the transform, keeping its z; Sync then carries the new pose to the body.
        // The flags are cleared here so that FinishMoves passes over this row.
        if (slot.rigidbody->GetBodyType() == Rigidbody2D::BodyType::Static) {
            // Static bodies do not move by velocity: place them.
            Transform& transform = *slot.transform;
            if (move.position) {
                transform.SetPosition({move.target.x, move.target.y, transform.Position().z});
            }
            if (move.rotation) {
                transform.SetRotation(Quaternion::AngleAxis(move.targetDegrees, Vector3::Forward()));
            }
            move.position = false;
            move.rotation = false;
            Sync(slot);
            continue;
        }
        if (move.position) {
            const b2Vec2 velocity = body->GetLinearVelocity();
            move.velocityBefore = {velocity.x, velocity.y};
            const b2Vec2 target(move.target.x, move.target.y);
            // The velocity that covers the whole distance in one step: from x = 2 to x = 3 in 0.02
            // seconds is 50 units per second. The old velocity is saved first, for FinishMoves.
            body->SetLinearVelocity((1.0f / step) * (target - body->GetPosition()));
        }
        if (move.rotation) {
            move.angularVelocityBefore = body->GetAngularVelocity();
            const float turn = Mathf::DeltaAngle(body->GetAngle() * Mathf::kRad2Deg, move.targetDegrees);
            body->SetAngularVelocity(turn * Mathf::kDeg2Rad / step);
        }
    }
}

void BodyTable::FinishMoves() {
    if (!_anyMoves) {
        return;
    }
    _anyMoves = false;
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        BodyMove& move = _moves[i];
        if (!move.position && !move.rotation) {
            continue;
        }
        const BodySlot& slot = _slots[i];
        b2Body* body = slot.body;
        if (slot.rigidbody->GetBodyType() == Rigidbody2D::BodyType::Kinematic) {
            // Nothing stops a kinematic body: land exactly on the target.
            const b2Vec2 position =
                move.position ? b2Vec2(move.target.x, move.target.y) : body->GetPosition();
            // The remaining turn is added to the body's present angle; the target does not replace
            // the angle outright.
            const float angle = move.rotation
                                    ? body->GetAngle() + Mathf::DeltaAngle(body->GetAngle() * Mathf::kRad2Deg,
                                                                           move.targetDegrees) *
                                                             Mathf::kDeg2Rad
                                    : body->GetAngle();
            body->SetTransform(position, angle);
        }
        // Dynamic bodies get their old velocity back as well, so whatever contacts did to it
        // during the driven step is dropped.
        if (move.position) {
            body->SetLinearVelocity(b2Vec2(move.velocityBefore.x, move.velocityBefore.y));
        }
        if (move.rotation) {
            body->SetAngularVelocity(move.angularVelocityBefore);
        }
        move.position = false;
        move.rotation = false;
    }
}

void BodyTable::WriteBack() {
    for (BodySlot& slot : _slots) {
        WriteBack(slot);
    }
}

void BodyTable::WriteBack(BodySlot& slot) {
    b2Body* body = slot.body;
    if (body->GetType() == b2_staticBody || !body->IsEnabled()) {
        return;
    }
    const b2Vec2 position = body->GetPosition();
    float angle = body->GetAngle();
    // Exact comparison is intended: a body that did not move still holds the very numbers stored
    // in synced, and its transform is left untouched.
    if (position.x == slot.synced.position.x && position.y == slot.synced.position.y &&
        angle == slot.synced.angle) {
        return;
    }
    if (angle > b2_pi || angle < -b2_pi) {
        // A body that keeps turning would lose precision in its angle, and its
        // colliders would seem to move against it.
        angle = std::remainder(angle, 2.0f * b2_pi);
        body->SetTransform(position, angle);
    }
    Transform& transform = *slot.transform;
    const Vector3 at{position.x, position.y, transform.Position().z};
    if (angle != slot.synced.angle) {
        transform.SetPositionAndRotation(at,
                                         Quaternion::AngleAxis(angle * Mathf::kRad2Deg, Vector3::Forward()));
    } else {
        transform.SetPosition(at);
    }
    (void)transform.Position(); // up to date, so that the next move by gameplay changes the version
    // Writing the transform changed its version; recording the new one keeps the next SyncMoved
    // from taking this write for a move by gameplay.
    MatchTransform(slot);
    const b2Rot& rotation = body->GetTransform().q;
    slot.synced = BodyPose{{position.x, position.y}, angle, rotation.c, rotation.s, true};
}

} // namespace engine
