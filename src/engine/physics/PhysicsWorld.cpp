#include "engine/physics/PhysicsWorld.h"

#include "engine/Assets.h"
#include "engine/DataError.h"
#include "engine/Log.h"
#include "engine/MathUtil.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeBuilder.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

std::unique_ptr<PhysicsWorld>& Instance() {
    static std::unique_ptr<PhysicsWorld> world;
    return world;
}

void ResetPhysics() {
    if (std::unique_ptr<PhysicsWorld>& world = Instance()) {
        Engine::RemoveSystem(world.get());
        world.reset();
    }
}

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Where a body for this transform stands: its world position and the angle of
// its x axis (the arena turns objects about z only).
BodyPose PoseOf(const Transform& transform) {
    const Vector3 position = transform.Position();
    const Quaternion q = transform.Rotation();
    // The image of the x axis, without a full rotation of a vector.
    const float rx = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float ry = 2.0f * (q.x * q.y + q.w * q.z);
    const float length = std::sqrt(rx * rx + ry * ry);
    BodyPose pose;
    pose.position = {position.x, position.y};
    pose.angle = std::atan2(ry, rx);
    if (length > 0.0f) {
        pose.cos = rx / length;
        pose.sin = ry / length;
    }
    pose.finite = Finite(pose.position) && std::isfinite(pose.angle);
    return pose;
}

// The part of a world matrix that the plane sees, as [a, b, c, d, tx, ty].
using PlanarMatrix = std::array<float, 6>;

PlanarMatrix PlanarPart(const Matrix4x4& m) {
    return {m.m[0][0], m.m[0][1], m.m[1][0], m.m[1][1], m.m[3][0], m.m[3][1]};
}

// The planar part of a world matrix kept as its rows x and y (m[0..3][0],
// then m[0..3][1]), as a body's slot holds it.
PlanarMatrix PlanarPartOfRows(const std::array<float, 8>& rows) {
    return {rows[0], rows[4], rows[1], rows[5], rows[3], rows[7]};
}

// The planar part of parent * local, for a parent given by its rows x and y
// and a local matrix given by its columns 0, 1 and 3. Each entry is summed in
// the order Matrix4x4's product sums it, so this is the child's LocalToWorld()
// to the bit, without bringing the child's world values (rotation, scale, the
// rest of the matrix) up to date.
PlanarMatrix PlanarPartOfProduct(const std::array<float, 8>& parentRows, const std::array<float, 12>& local) {
    // `held` picks the local column kept at local[4 * held].
    const auto entry = [&](std::size_t held, std::size_t row) {
        const float* column = &local[held * 4];
        const float* parent = &parentRows[row * 4];
        return parent[0] * column[0] + parent[1] * column[1] + parent[2] * column[2] + parent[3] * column[3];
    };
    return {entry(0, 0), entry(0, 1), entry(1, 0), entry(1, 1), entry(2, 0), entry(2, 1)};
}

// An object's space (its planar world matrix) in the space of a body at `body`.
std::array<float, 6> RelativeAffine(const PlanarMatrix& m, const BodyPose& body) {
    const float cs = body.cos;
    const float sn = body.sin;
    const float a = m[0], b = m[1], c = m[2], d = m[3];
    const float dx = m[4] - body.position.x;
    const float dy = m[5] - body.position.y;
    return {cs * a + sn * b,  -sn * a + cs * b,  cs * c + sn * d,
            -sn * c + cs * d, cs * dx + sn * dy, -sn * dx + cs * dy};
}

std::array<float, 6> RelativeAffine(const Transform& transform, const BodyPose& body) {
    return RelativeAffine(PlanarPart(transform.LocalToWorld()), body);
}

// Float noise between a transform and its body (quaternions against angles)
// is about 1e-6; a real change beyond 1e-4 is applied, and smaller ones add up
// until they are, since the comparison is with the outline last built.
bool NearlyEqual(const std::array<float, 6>& x, const std::array<float, 6>& y) {
    for (std::size_t i = 0; i < x.size(); ++i) {
        const float tolerance = 1e-4f * std::max(1.0f, std::fabs(x[i]));
        if (!(std::fabs(x[i] - y[i]) <= tolerance)) {
            return false;
        }
    }
    return true;
}

b2BodyType ToBox2D(Rigidbody2D::BodyType type) {
    switch (type) {
    case Rigidbody2D::BodyType::Dynamic:
        return b2_dynamicBody;
    case Rigidbody2D::BodyType::Kinematic:
        return b2_kinematicBody;
    case Rigidbody2D::BodyType::Static:
        return b2_staticBody;
    }
    return b2_staticBody;
}

bool ValidLayer(int layer) {
    return layer >= 0 && layer < 32;
}

} // namespace

void PhysicsWorld::MatchTransform(BodySlot& slot) {
    const Matrix4x4& m = slot.transform->LocalToWorld();
    slot.version = slot.transform->Version();
    slot.world = {m.m[0][0], m.m[1][0], m.m[2][0], m.m[3][0], m.m[0][1], m.m[1][1], m.m[2][1], m.m[3][1]};
}

// ---------------------------------------------------------------- lifetime

PhysicsWorld& PhysicsWorld::Get() {
    std::unique_ptr<PhysicsWorld>& world = Instance();
    if (!world) {
        world = std::make_unique<PhysicsWorld>();
        Engine::AddResetListener(&ResetPhysics);
        Engine::AddSystem(SystemPhase::PhysicsStep, 0, world.get());
        if (Assets::Exists(PhysicsSettings::kDefaultPath)) {
            try {
                world->ApplySettings(*Assets::Load<PhysicsSettings>(PhysicsSettings::kDefaultPath));
            } catch (const DataError& e) {
                Engine::Fail(e.what());
            }
        }
    }
    return *world;
}

PhysicsWorld* PhysicsWorld::Existing() {
    return Instance().get();
}

PhysicsWorld::PhysicsWorld() : _world(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))) {
    _world->SetContactFilter(this);
    _world->SetContactListener(this);
    // Sleeping bodies stop updating their contacts, and teleports do not wake
    // them; the arena is small enough to keep everything awake.
    _world->SetAllowSleeping(false);
    _layerCollisions.fill(0xFFFFFFFFu);
    _layerNames[0] = "Default";
    // Room for a full arena, so that steps in play do not allocate.
    _bodies.reserve(256);
    _colliders.reserve(512);
    _pending.reserve(64);
    _sweepItems.reserve(512);
    _sweepBoxes.reserve(512);
    _sweepCandidates.reserve(512);
}

PhysicsWorld::~PhysicsWorld() {
    // Components still in the world (the program ends without a reset) must
    // not keep pointers into the b2World that goes now.
    for (const BodySlot& bodySlot : _bodies) {
        Rigidbody2D* body = bodySlot.rigidbody;
        body->_body = nullptr;
        body->_worldIndex = -1;
    }
    for (const ColliderSlot& colliderSlot : _colliders) {
        Collider2D* collider = colliderSlot.collider;
        collider->_fixtures.clear();
        collider->_ownBody = nullptr;
        collider->_attachedBody = nullptr;
        collider->_inWorld = false;
        collider->_worldIndex = -1;
    }
    for (Collider2D* collider : _pending) {
        collider->_pending = false;
    }
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    if (rb._body != nullptr) {
        return;
    }
    Transform& transform = rb.GetTransform();
    BodyPose pose = PoseOf(transform);
    if (!pose.finite) {
        Log::Error("Rigidbody2D on '" + rb.Object().Path() +
                       "': the transform is not finite; the body starts at 0, 0",
                   &rb.Object());
        pose = BodyPose{};
    }
    b2BodyDef def;
    def.type = ToBox2D(rb._bodyType);
    def.position.Set(pose.position.x, pose.position.y);
    def.angle = pose.angle;
    def.linearVelocity.Set(rb._velocity.x, rb._velocity.y);
    def.angularVelocity = rb._angularVelocity * Mathf::kDeg2Rad;
    def.linearDamping = rb._linearDamping;
    def.angularDamping = rb._angularDamping;
    def.gravityScale = rb._gravityScale;
    def.fixedRotation = rb._fixedRotation;
    def.enabled = rb._simulated;
    def.allowSleep = false;
    def.awake = true;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
    rb._body = _world->CreateBody(&def);
    rb._worldIndex = static_cast<int>(_bodies.size());
    _bodies.push_back({&rb, rb._body, &transform, 0, pose, {}, false});
    MatchTransform(_bodies.back());
    // Colliders below that sit on another body (or on their own) move over.
    for (const ColliderSlot& colliderSlot : _colliders) {
        Collider2D* collider = colliderSlot.collider;
        if (collider->_attachedBody != &rb && collider->GetTransform().IsChildOf(transform)) {
            AddPending(*collider);
        }
    }
    UpdateMass(rb);
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
    if (rb._body == nullptr) {
        return;
    }
    assert(!_stepping);
    // The velocity stays with the component for when the body comes back.
    const b2Vec2 velocity = rb._body->GetLinearVelocity();
    rb._velocity = {velocity.x, velocity.y};
    rb._angularVelocity = rb._body->GetAngularVelocity() * Mathf::kRad2Deg;
    rb._hasMovePosition = false;
    rb._hasMoveRotation = false;
    for (std::size_t i = 0; i < _colliders.size();) {
        Collider2D* collider = _colliders[i].collider;
        if (collider->_attachedBody != &rb) {
            ++i;
            continue;
        }
        Detach(*collider); // moves another collider into slot i
        // Colliders that stay active move to the next body up, or onto their own.
        if (collider->IsActiveAndEnabled() && collider->Object().ActiveInHierarchy() &&
            !collider->IsDestroyed()) {
            AddPending(*collider);
        }
    }
    _world->DestroyBody(rb._body);
    rb._body = nullptr;
    const int moved = static_cast<int>(_bodies.size()) - 1;
    const BodySlot last = _bodies.back();
    _bodies[static_cast<std::size_t>(rb._worldIndex)] = last;
    last.rigidbody->_worldIndex = rb._worldIndex;
    _bodies.pop_back();
    for (ColliderSlot& colliderSlot : _colliders) {
        if (colliderSlot.body == moved) {
            colliderSlot.body = rb._worldIndex;
        }
    }
    rb._worldIndex = -1;
}

void PhysicsWorld::BodyTypeChanged(Rigidbody2D& rb) {
    if (rb._body == nullptr) {
        return;
    }
    rb._body->SetType(ToBox2D(rb._bodyType));
    _sweepDirty = true;
    UpdateMass(rb);
}

void PhysicsWorld::BodySimulatedChanged(Rigidbody2D& rb) {
    if (rb._body == nullptr) {
        return;
    }
    rb._body->SetEnabled(rb._simulated);
    _sweepDirty = true;
}

void PhysicsWorld::UpdateMass(Rigidbody2D& rb) {
    b2Body* body = rb._body;
    if (body == nullptr || body->GetType() != b2_dynamicBody) {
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
    b2MassData mass;
    mass.mass = rb._mass > 0.0f && std::isfinite(rb._mass) ? rb._mass : 1.0f;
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

// ---------------------------------------------------------------- colliders

void PhysicsWorld::ColliderEnabled(Collider2D& collider) {
    _sweepDirty = true;
    if (collider._inWorld) {
        Refilter(collider);
    }
    // Attached at the next step or query, once the rest of its object (a body
    // later in the component list, children) has been switched on too.
    AddPending(collider);
}

void PhysicsWorld::ColliderDisabled(Collider2D& collider) {
    _sweepDirty = true;
    RemovePending(collider);
    if (collider._inWorld) {
        Refilter(collider);
    }
}

void PhysicsWorld::ColliderLeft(Collider2D& collider) {
    RemovePending(collider);
    if (collider._inWorld) {
        Detach(collider);
    }
    RemoveIgnoresOf(collider);
}

void PhysicsWorld::ColliderChanged(Collider2D& collider, bool triggerChanged) {
    if (!collider._inWorld) {
        return;
    }
    // A new outline keeps its touches; a trigger that turns solid (or back)
    // ends them and begins anew.
    DestroyFixtures(collider, !triggerChanged);
    BuildFixtures(collider);
    if (collider._attachedBody != nullptr) {
        UpdateMass(*collider._attachedBody);
    }
}

void PhysicsWorld::AddPending(Collider2D& collider) {
    if (!collider._pending) {
        collider._pending = true;
        _pending.push_back(&collider);
    }
}

void PhysicsWorld::RemovePending(Collider2D& collider) {
    if (collider._pending) {
        collider._pending = false;
        std::erase(_pending, &collider);
    }
}

void PhysicsWorld::FlushPending() {
    // By index: attaching never adds to the list, but stay safe if it did.
    for (std::size_t i = 0; i < _pending.size(); ++i) {
        Collider2D& collider = *_pending[i];
        collider._pending = false;
        if (collider.IsDestroyed() || (!collider.IsActiveAndEnabled() && !collider._inWorld)) {
            continue;
        }
        Rigidbody2D* body = FindBodyFor(collider);
        if (collider._inWorld) {
            if (collider._attachedBody == body && (body != nullptr || collider._ownBody != nullptr)) {
                continue;
            }
            Detach(collider);
        }
        Attach(collider, body);
    }
    _pending.clear();
}

Rigidbody2D* PhysicsWorld::FindBodyFor(const Collider2D& collider) const {
    for (const Transform* t = &collider.GetTransform(); t != nullptr; t = t->Parent()) {
        for (const auto& component : t->Object().Components()) {
            if (component->Type().IsA(Rigidbody2D::StaticType())) {
                auto* body = static_cast<Rigidbody2D*>(component.get());
                if (body->_body != nullptr && !body->IsDestroyed()) {
                    return body;
                }
            }
        }
    }
    return nullptr;
}

void PhysicsWorld::Attach(Collider2D& collider, Rigidbody2D* rb) {
    assert(!_stepping && !collider._inWorld);
    Transform& transform = collider.GetTransform();
    BodyPose bodyPose;
    if (rb != nullptr) {
        SyncBody(*rb);
        collider._attachedBody = rb;
        bodyPose = _bodies[static_cast<std::size_t>(rb->_worldIndex)].synced;
    } else {
        bodyPose = PoseOf(transform);
        if (!bodyPose.finite) {
            bodyPose = BodyPose{};
        }
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(bodyPose.position.x, bodyPose.position.y);
        def.angle = bodyPose.angle;
        collider._ownBody = _world->CreateBody(&def);
    }
    collider._syncedLayer = collider.Object().Layer();
    collider._inWorld = true;
    collider._worldIndex = static_cast<int>(_colliders.size());
    const Transform* parentBody =
        rb != nullptr && transform.Parent() == &rb->GetTransform() ? transform.Parent() : nullptr;
    _colliders.push_back({&collider, &transform, &collider.Object(), transform.Version(),
                          collider._syncedLayer, rb != nullptr ? rb->_worldIndex : -1, parentBody,
                          parentBody != nullptr ? parentBody->Version() : 0,
                          RelativeAffine(transform, bodyPose), Transform::HierarchyEpoch()});
    BuildFixtures(collider);
    if (rb != nullptr) {
        UpdateMass(*rb);
    }
}

void PhysicsWorld::Detach(Collider2D& collider) {
    assert(!_stepping && collider._inWorld);
    DestroyFixtures(collider, false);
    if (collider._ownBody != nullptr) {
        _world->DestroyBody(collider._ownBody);
        collider._ownBody = nullptr;
    }
    Rigidbody2D* rb = collider._attachedBody;
    collider._attachedBody = nullptr;
    const ColliderSlot last = _colliders.back();
    _colliders[static_cast<std::size_t>(collider._worldIndex)] = last;
    last.collider->_worldIndex = collider._worldIndex;
    _colliders.pop_back();
    collider._worldIndex = -1;
    collider._inWorld = false;
    _tracker.ColliderLeaving(collider);
    if (rb != nullptr) {
        UpdateMass(*rb);
    }
}

void PhysicsWorld::BuildFixtures(Collider2D& collider) {
    b2Body* body = collider._ownBody != nullptr        ? collider._ownBody
                   : collider._attachedBody != nullptr ? collider._attachedBody->_body
                                                       : nullptr;
    if (body == nullptr) {
        return;
    }
    const std::array<float, 6> toBody = _colliders[static_cast<std::size_t>(collider._worldIndex)].toBody;
    ShapeBuilder builder(*body, toBody, collider, collider._isTrigger, collider._fixtures);
    collider.BuildShapes(builder);
    _sweepDirty = true;
}

void PhysicsWorld::DestroyFixtures(Collider2D& collider, bool suspendContacts) {
    _sweepDirty = true;
    _suspendContacts = suspendContacts;
    for (b2Fixture* fixture : collider._fixtures) {
        fixture->GetBody()->DestroyFixture(fixture);
    }
    _suspendContacts = false;
    collider._fixtures.clear();
}

void PhysicsWorld::Refilter(Collider2D& collider) {
    // Box2D re-asks the contact filter about the fixtures' contacts at the
    // next step and pairs them anew; fixtures have no switch of their own.
    for (b2Fixture* fixture : collider._fixtures) {
        fixture->Refilter();
    }
}

void PhysicsWorld::RefilterAll() {
    for (const ColliderSlot& colliderSlot : _colliders) {
        Collider2D* collider = colliderSlot.collider;
        Refilter(*collider);
    }
}

// ---------------------------------------------------------------- transforms

void PhysicsWorld::SyncTransforms() {
    FlushPending();
    // The versions and layers sit beside the lists, so that the common case
    // (nothing changed) reads as little memory as possible.
    for (BodySlot& slot : _bodies) {
        if (slot.transform->Version() != slot.version) {
            SyncBody(slot);
        }
    }
    for (std::size_t i = 0; i < _colliders.size(); ++i) {
        const ColliderSlot& slot = _colliders[i];
        if (slot.object->Layer() != slot.layer || slot.transform->Version() != slot.version ||
            (slot.parentBody != nullptr && slot.parentBody->Version() != slot.parentBodyVersion)) {
            SyncCollider(i);
        }
    }
    FlushPending(); // colliders re-parented under another body
}

void PhysicsWorld::SyncBody(Rigidbody2D& rb) {
    SyncBody(_bodies[static_cast<std::size_t>(rb._worldIndex)]);
}

void PhysicsWorld::SyncBody(BodySlot& slot) {
    Transform& transform = *slot.transform;
    if (transform.Version() == slot.version) {
        return;
    }
    const BodyPose pose = PoseOf(transform); // also brings the transform up to date, so the version is final
    MatchTransform(slot);
    if (!pose.finite) {
        if (!slot.badPoseReported) {
            const Rigidbody2D& rb = *slot.rigidbody;
            Log::Error("Rigidbody2D on '" + rb.Object().Path() +
                           "': the transform is not finite; the body stays where it was",
                       &rb.Object());
            slot.badPoseReported = true;
        }
        return;
    }
    slot.badPoseReported = false;
    if (pose.position.x == slot.synced.position.x && pose.position.y == slot.synced.position.y &&
        pose.angle == slot.synced.angle) {
        return;
    }
    slot.body->SetTransform(b2Vec2(pose.position.x, pose.position.y), pose.angle);
    slot.synced = pose;
}

void PhysicsWorld::SyncCollider(std::size_t index) {
    // What the common case (a collider whose body moved) asks about sits in
    // the slot tables rather than in the components.
    ColliderSlot& slot = _colliders[index];
    Collider2D& collider = *slot.collider;
    if (slot.object->Layer() != slot.layer) {
        slot.layer = slot.object->Layer();
        collider._syncedLayer = slot.layer;
        _sweepDirty = true;
        Refilter(collider);
    }
    Transform& transform = *slot.transform;
    if (transform.Version() == slot.version &&
        (slot.parentBody == nullptr || slot.parentBody->Version() == slot.parentBodyVersion)) {
        return;
    }
    // The nearest body only changes without notice when the collider (or an
    // object above it) is re-parented; a body that comes or goes says so. A
    // collider on its body's object or right below it has nothing in between
    // to look at.
    const BodySlot* body = slot.body >= 0 ? &_bodies[static_cast<std::size_t>(slot.body)] : nullptr;
    const bool onBodyObject = body != nullptr && body->transform == &transform;
    const bool belowBody = body != nullptr && transform.Parent() == body->transform;
    if (!onBodyObject && !belowBody && slot.hierarchyEpoch != Transform::HierarchyEpoch()) {
        if (FindBodyFor(collider) != collider._attachedBody) {
            AddPending(collider); // re-parented under another body
            return;
        }
        slot.hierarchyEpoch = Transform::HierarchyEpoch();
    }
    std::array<float, 6> toBody;
    slot.parentBody = nullptr;
    if (body == nullptr) {
        const BodyPose bodyPose = PoseOf(transform);
        if (!bodyPose.finite) {
            slot.version = transform.Version();
            return;
        }
        const b2Vec2 at = collider._ownBody->GetPosition();
        if (at.x != bodyPose.position.x || at.y != bodyPose.position.y ||
            collider._ownBody->GetAngle() != bodyPose.angle) {
            collider._ownBody->SetTransform(b2Vec2(bodyPose.position.x, bodyPose.position.y), bodyPose.angle);
        }
        toBody = RelativeAffine(transform, bodyPose);
    } else if (onBodyObject) {
        // The body's slot holds the world matrix its pose was taken from.
        toBody = RelativeAffine(PlanarPartOfRows(body->world), body->synced);
    } else if (belowBody) {
        // Every move of the body reaches this collider, and nearly always
        // leaves it where it was on the body; its world matrix comes from the
        // body's and its own local one, which stays the same between changes.
        toBody = RelativeAffine(PlanarPartOfProduct(body->world, LocalMatrix(collider)), body->synced);
        slot.parentBody = body->transform;
        slot.parentBodyVersion = body->version;
    } else {
        toBody = RelativeAffine(transform, body->synced);
    }
    slot.version = transform.Version();
    if (NearlyEqual(toBody, slot.toBody)) {
        return;
    }
    // Scaled, or moved relative to its body: same collider, new outline.
    slot.toBody = toBody;
    DestroyFixtures(collider, true);
    BuildFixtures(collider);
    if (collider._attachedBody != nullptr) {
        UpdateMass(*collider._attachedBody);
    }
}

const std::array<float, 12>& PhysicsWorld::LocalMatrix(Collider2D& collider) {
    const Transform& transform = collider.GetTransform();
    const Vector3 position = transform.LocalPosition();
    const Quaternion& rotation = transform.LocalRotation();
    const Vector3& scale = transform.LocalScale();
    const std::array<float, 10> values{position.x, position.y, position.z, rotation.x, rotation.y,
                                       rotation.z, rotation.w, scale.x,    scale.y,    scale.z};
    // Compared bit for bit: the matrix is remade for any change at all.
    if (!collider._localMatrixValid ||
        std::memcmp(values.data(), collider._localValues.data(), sizeof(values)) != 0) {
        const Matrix4x4 local = Matrix4x4::TRS(position, rotation, scale);
        for (std::size_t row = 0; row < 4; ++row) {
            collider._localMatrix[row] = local.m[0][row];
            collider._localMatrix[4 + row] = local.m[1][row];
            collider._localMatrix[8 + row] = local.m[3][row];
        }
        collider._localValues = values;
        collider._localMatrixValid = true;
    }
    return collider._localMatrix;
}

void PhysicsWorld::ApplyMoves(float step) {
    for (BodySlot& bodySlot : _bodies) {
        Rigidbody2D* rb = bodySlot.rigidbody;
        if (!rb->_hasMovePosition && !rb->_hasMoveRotation) {
            continue;
        }
        b2Body* body = rb->_body;
        if (rb->_bodyType == Rigidbody2D::BodyType::Static) {
            // Static bodies do not move by velocity: place them.
            Transform& transform = rb->GetTransform();
            if (rb->_hasMovePosition) {
                transform.SetPosition({rb->_movePosition.x, rb->_movePosition.y, transform.Position().z});
            }
            if (rb->_hasMoveRotation) {
                transform.SetRotation(Quaternion::AngleAxis(rb->_moveRotation, Vector3::Forward()));
            }
            rb->_hasMovePosition = false;
            rb->_hasMoveRotation = false;
            SyncBody(bodySlot);
            continue;
        }
        if (rb->_hasMovePosition) {
            const b2Vec2 velocity = body->GetLinearVelocity();
            rb->_velocityBeforeMove = {velocity.x, velocity.y};
            const b2Vec2 target(rb->_movePosition.x, rb->_movePosition.y);
            body->SetLinearVelocity((1.0f / step) * (target - body->GetPosition()));
        }
        if (rb->_hasMoveRotation) {
            rb->_angularVelocityBeforeMove = body->GetAngularVelocity();
            const float turn = Mathf::DeltaAngle(body->GetAngle() * Mathf::kRad2Deg, rb->_moveRotation);
            body->SetAngularVelocity(turn * Mathf::kDeg2Rad / step);
        }
    }
}

void PhysicsWorld::FinishMoves() {
    for (const BodySlot& bodySlot : _bodies) {
        Rigidbody2D* rb = bodySlot.rigidbody;
        if (!rb->_hasMovePosition && !rb->_hasMoveRotation) {
            continue;
        }
        b2Body* body = rb->_body;
        if (rb->_bodyType == Rigidbody2D::BodyType::Kinematic) {
            // Nothing stops a kinematic body: land exactly on the target.
            const b2Vec2 position =
                rb->_hasMovePosition ? b2Vec2(rb->_movePosition.x, rb->_movePosition.y) : body->GetPosition();
            const float angle = rb->_hasMoveRotation
                                    ? body->GetAngle() + Mathf::DeltaAngle(body->GetAngle() * Mathf::kRad2Deg,
                                                                           rb->_moveRotation) *
                                                             Mathf::kDeg2Rad
                                    : body->GetAngle();
            body->SetTransform(position, angle);
        }
        if (rb->_hasMovePosition) {
            body->SetLinearVelocity(b2Vec2(rb->_velocityBeforeMove.x, rb->_velocityBeforeMove.y));
        }
        if (rb->_hasMoveRotation) {
            body->SetAngularVelocity(rb->_angularVelocityBeforeMove);
        }
        rb->_hasMovePosition = false;
        rb->_hasMoveRotation = false;
    }
}

void PhysicsWorld::WriteBack(BodySlot& slot) {
    b2Body* body = slot.body;
    if (body->GetType() == b2_staticBody || !body->IsEnabled()) {
        return;
    }
    const b2Vec2 position = body->GetPosition();
    float angle = body->GetAngle();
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
    MatchTransform(slot);
    const b2Rot& rotation = body->GetTransform().q;
    slot.synced = BodyPose{{position.x, position.y}, angle, rotation.c, rotation.s, true};
}

// ---------------------------------------------------------------- step

void PhysicsWorld::Run(SystemPhase) {
    const float step = Time::DeltaTime();
    if (!(step > 0.0f)) {
        return;
    }
    SyncTransforms();
    ApplyMoves(step);
    _stepping = true;
    _world->Step(step, _velocityIterations, _positionIterations);
    _stepping = false;
    FinishMoves();
    for (BodySlot& bodySlot : _bodies) {
        WriteBack(bodySlot);
    }
    ScanOverlaps();
    _tracker.Dispatch();
}

void PhysicsWorld::RebuildSweep() {
    _sweepItems.clear();
    _sweepBoxes.clear();
    _sweepTriggers = 0;
    for (const ColliderSlot& colliderSlot : _colliders) {
        Collider2D* collider = colliderSlot.collider;
        if (collider->_fixtures.empty() || !collider->IsActiveAndEnabled()) {
            continue;
        }
        const b2Body* body = collider->_fixtures.front()->GetBody();
        if (!body->IsEnabled() || body->GetType() == b2_dynamicBody) {
            continue;
        }
        const Ref<Rigidbody2D> rigidbody(collider->_attachedBody);
        for (const b2Fixture* fixture : collider->_fixtures) {
            const auto item = static_cast<std::uint32_t>(_sweepItems.size());
            _sweepItems.push_back(
                {&fixture->GetAABB(0), fixture, body, collider->RefId(), rigidbody, collider->_syncedLayer});
            _sweepBoxes.push_back(
                {0.0f, 0.0f, 0.0f, 0.0f, collider->_isTrigger ? item | kSweepTrigger : item});
        }
        _sweepTriggers += collider->_isTrigger ? 1 : 0;
    }
    _sweepDirty = false;
}

namespace {

bool ShapesOverlap(const b2Fixture& a, const b2Body& bodyA, const b2Fixture& b, const b2Body& bodyB) {
    const b2Shape* shapeA = a.GetShape();
    const b2Shape* shapeB = b.GetShape();
    if (shapeA->GetType() == b2Shape::e_circle && shapeB->GetType() == b2Shape::e_circle) {
        // Round hit areas against round bodies are most of the arena; GJK is
        // not needed for them.
        const auto* circleA = static_cast<const b2CircleShape*>(shapeA);
        const auto* circleB = static_cast<const b2CircleShape*>(shapeB);
        const b2Vec2 centerA = b2Mul(bodyA.GetTransform(), circleA->m_p);
        const b2Vec2 centerB = b2Mul(bodyB.GetTransform(), circleB->m_p);
        const float reach = circleA->m_radius + circleB->m_radius + 10.0f * b2_epsilon;
        return b2DistanceSquared(centerA, centerB) < reach * reach;
    }
    // Box2D's own circle-against-polygon test finds the same touch as GJK,
    // skin included, for a fraction of the work.
    if (shapeA->GetType() == b2Shape::e_polygon && shapeB->GetType() == b2Shape::e_circle) {
        b2Manifold manifold;
        b2CollidePolygonAndCircle(&manifold, static_cast<const b2PolygonShape*>(shapeA), bodyA.GetTransform(),
                                  static_cast<const b2CircleShape*>(shapeB), bodyB.GetTransform());
        return manifold.pointCount > 0;
    }
    if (shapeA->GetType() == b2Shape::e_circle && shapeB->GetType() == b2Shape::e_polygon) {
        return ShapesOverlap(b, bodyB, a, bodyA);
    }
    return b2TestOverlap(shapeA, 0, shapeB, 0, bodyA.GetTransform(), bodyB.GetTransform());
}

} // namespace

void PhysicsWorld::ScanOverlaps() {
    // Box2D pairs nothing unless one body is dynamic; triggers on kinematic
    // and static bodies (bots, weapons, coins) are found here, by sweeping the
    // fixtures of such bodies along x.
    _tracker.BeginScan();
    if (_sweepDirty) {
        RebuildSweep();
    }
    if (_sweepTriggers == 0) {
        return;
    }
    for (SweepBox& box : _sweepBoxes) {
        const b2AABB& aabb = *_sweepItems[box.item & ~kSweepTrigger].box;
        box.minX = aabb.lowerBound.x;
        box.minY = aabb.lowerBound.y;
        box.maxX = aabb.upperBound.x;
        box.maxY = aabb.upperBound.y;
    }
    // Insertion sort: the order of the last step is nearly right.
    SweepBox* boxes = _sweepBoxes.data();
    const std::size_t count = _sweepBoxes.size();
    for (std::size_t i = 1; i < count; ++i) {
        if (boxes[i].minX >= boxes[i - 1].minX) {
            continue;
        }
        const SweepBox moving = boxes[i];
        std::size_t j = i;
        for (; j > 0 && boxes[j - 1].minX > moving.minX; --j) {
            boxes[j] = boxes[j - 1];
        }
        boxes[j] = moving;
    }
    // Most boxes met along x miss in y; which ones do not is a coin toss for
    // the branch predictor, so they are written down without branching and
    // looked at afterwards. A row holds fewer than `count` of them.
    _sweepCandidates.resize(count);
    std::uint32_t* candidates = _sweepCandidates.data();
    for (std::size_t i = 0; i < count; ++i) {
        const SweepBox a = boxes[i];
        std::size_t found = 0;
        for (std::size_t j = i + 1; j < count && boxes[j].minX <= a.maxX; ++j) {
            const SweepBox& b = boxes[j];
            candidates[found] = static_cast<std::uint32_t>(j);
            found += static_cast<std::size_t>(!(b.minY > a.maxY) & !(b.maxY < a.minY) &
                                              (((a.item | b.item) & kSweepTrigger) != 0));
        }
        const SweepItem& x = _sweepItems[a.item & ~kSweepTrigger];
        for (std::size_t k = 0; k < found; ++k) {
            const SweepItem& y = _sweepItems[boxes[candidates[k]].item & ~kSweepTrigger];
            // Items are switched on by construction; only layers and pairs are left to ask.
            if (x.body != y.body && LayersAndPairAllow(x.layer, x.collider, y.layer, y.collider) &&
                ShapesOverlap(*x.fixture, *x.body, *y.fixture, *y.body)) {
                _tracker.AddOverlap(x.collider, x.rigidbody, y.collider, y.rigidbody);
            }
        }
    }
}

bool PhysicsWorld::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    const Collider2D* a = ColliderOf(fixtureA);
    const Collider2D* b = ColliderOf(fixtureB);
    return a != nullptr && b != nullptr && CanTouch(*a, *b);
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
    _tracker.Began(*contact);
}

void PhysicsWorld::EndContact(b2Contact* contact) {
    _tracker.Ended(*contact, _suspendContacts);
}

// ---------------------------------------------------------------- layers and pairs

bool PhysicsWorld::CanTouch(const Collider2D& a, const Collider2D& b) const {
    return a.IsActiveAndEnabled() && b.IsActiveAndEnabled() && LayersAndPairAllow(a, b);
}

bool PhysicsWorld::LayersAndPairAllow(const Collider2D& a, const Collider2D& b) const {
    return LayersAndPairAllow(a._syncedLayer, a.RefId(), b._syncedLayer, b.RefId());
}

bool PhysicsWorld::LayersAndPairAllow(int layerA, SlotId a, int layerB, SlotId b) const {
    if (!ValidLayer(layerA) || !ValidLayer(layerB) ||
        ((_layerCollisions[static_cast<std::size_t>(layerA)] >> layerB) & 1u) == 0) {
        return false;
    }
    return _ignored.empty() || !IsIgnored(a, b);
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Log::Error("Physics2D.SetLayerCollision: layers are 0 to 31, not " + std::to_string(layerA) +
                   " and " + std::to_string(layerB));
        return;
    }
    auto& rowA = _layerCollisions[static_cast<std::size_t>(layerA)];
    auto& rowB = _layerCollisions[static_cast<std::size_t>(layerB)];
    const std::uint32_t bitA = 1u << layerA;
    const std::uint32_t bitB = 1u << layerB;
    if (((rowA & bitB) != 0) == collide) {
        return;
    }
    rowA = collide ? (rowA | bitB) : (rowA & ~bitB);
    rowB = collide ? (rowB | bitA) : (rowB & ~bitA);
    for (const ColliderSlot& colliderSlot : _colliders) {
        Collider2D* collider = colliderSlot.collider;
        if (collider->_syncedLayer == layerA || collider->_syncedLayer == layerB) {
            Refilter(*collider);
        }
    }
}

bool PhysicsWorld::GetLayerCollision(int layerA, int layerB) const {
    return ValidLayer(layerA) && ValidLayer(layerB) &&
           ((_layerCollisions[static_cast<std::size_t>(layerA)] >> layerB) & 1u) != 0;
}

void PhysicsWorld::SetLayerName(int layer, std::string name) {
    if (!ValidLayer(layer)) {
        Log::Error("Physics2D.SetLayerName: layers are 0 to 31, not " + std::to_string(layer));
        return;
    }
    _layerNames[static_cast<std::size_t>(layer)] = std::move(name);
}

int PhysicsWorld::NameToLayer(std::string_view name) const {
    if (name.empty()) {
        return -1;
    }
    for (std::size_t i = 0; i < _layerNames.size(); ++i) {
        if (_layerNames[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const std::string& PhysicsWorld::LayerName(int layer) const {
    static const std::string none;
    return ValidLayer(layer) ? _layerNames[static_cast<std::size_t>(layer)] : none;
}

PhysicsWorld::IgnoredPair PhysicsWorld::PairOf(SlotId x, SlotId y) {
    return x.index < y.index ? IgnoredPair{x, y} : IgnoredPair{y, x};
}

bool PhysicsWorld::PairLess(const IgnoredPair& x, const IgnoredPair& y) {
    if (x.low.index != y.low.index) {
        return x.low.index < y.low.index;
    }
    if (x.low.generation != y.low.generation) {
        return x.low.generation < y.low.generation;
    }
    if (x.high.index != y.high.index) {
        return x.high.index < y.high.index;
    }
    return x.high.generation < y.high.generation;
}

bool PhysicsWorld::IsIgnored(const Collider2D& a, const Collider2D& b) const {
    return IsIgnored(a.RefId(), b.RefId());
}

bool PhysicsWorld::IsIgnored(SlotId a, SlotId b) const {
    const IgnoredPair pair = PairOf(a, b);
    const auto it = std::lower_bound(_ignored.begin(), _ignored.end(), pair, PairLess);
    return it != _ignored.end() && it->low == pair.low && it->high == pair.high;
}

void PhysicsWorld::IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
    if (&a == &b) {
        return;
    }
    if (ignore && (!a.Object().ActiveInHierarchy() || !b.Object().ActiveInHierarchy())) {
        Log::Warning("Physics2D.IgnoreCollision: '" + a.Object().Path() + "' and '" + b.Object().Path() +
                         "' must both be on active objects",
                     &a.Object());
        return;
    }
    const IgnoredPair pair = PairOf(a.RefId(), b.RefId());
    const auto it = std::lower_bound(_ignored.begin(), _ignored.end(), pair, PairLess);
    const bool found = it != _ignored.end() && it->low == pair.low && it->high == pair.high;
    if (found == ignore) {
        return;
    }
    if (ignore) {
        _ignored.insert(it, pair);
    } else {
        _ignored.erase(it);
    }
    Refilter(a);
    Refilter(b);
}

void PhysicsWorld::RemoveIgnoresOf(const Collider2D& collider) {
    if (_ignored.empty()) {
        return;
    }
    const SlotId id = collider.RefId();
    std::erase_if(_ignored, [id](const IgnoredPair& pair) { return pair.low == id || pair.high == id; });
}

Vector2 PhysicsWorld::Gravity() const {
    const b2Vec2 gravity = _world->GetGravity();
    return {gravity.x, gravity.y};
}

void PhysicsWorld::SetGravity(Vector2 gravity) {
    if (!Finite(gravity)) {
        Log::Error("Physics2D.SetGravity: gravity must be finite");
        return;
    }
    _world->SetGravity(b2Vec2(gravity.x, gravity.y));
}

void PhysicsWorld::ApplySettings(const PhysicsSettings& settings) {
    SetGravity(settings.Gravity());
    _velocityIterations = std::max(1, settings.VelocityIterations());
    _positionIterations = std::max(1, settings.PositionIterations());
    for (std::size_t i = 0; i < _layerNames.size(); ++i) {
        _layerNames[i] = i < settings.Layers().size() ? settings.Layers()[i] : std::string();
    }
    _layerCollisions.fill(0xFFFFFFFFu);
    for (const auto& [first, second] : settings.IgnoredLayerPairs()) {
        const int a = settings.LayerIndex(first);
        const int b = settings.LayerIndex(second);
        if (ValidLayer(a) && ValidLayer(b)) {
            _layerCollisions[static_cast<std::size_t>(a)] &= ~(1u << b);
            _layerCollisions[static_cast<std::size_t>(b)] &= ~(1u << a);
        }
    }
    RefilterAll();
}

// ---------------------------------------------------------------- queries

namespace {

struct Ray {
    b2Vec2 from;
    b2Vec2 to;
    float length = 0.0f;
};

std::optional<Ray> MakeRay(Vector2 origin, Vector2 direction, float distance) {
    const float magnitude = direction.Magnitude();
    // Box2D asserts on a ray of no length.
    if (!Finite(origin) || !std::isfinite(magnitude) || !(magnitude > 1e-12f) || !(distance > 0.0f)) {
        return std::nullopt;
    }
    Ray ray;
    ray.length = std::min(distance, Physics2D::kMaxRayDistance);
    const Vector2 end = origin + direction * (ray.length / magnitude);
    ray.from.Set(origin.x, origin.y);
    ray.to.Set(end.x, end.y);
    return ray;
}

struct RayQuery final : b2RayCastCallback {
    LayerMask mask;
    float length = 0.0f;
    bool all = false;
    std::vector<RaycastHit2D> hits;

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        Collider2D* collider = PhysicsWorld::ColliderOf(fixture);
        if (collider == nullptr || !collider->IsActiveAndEnabled() ||
            !mask.Contains(collider->Object().Layer())) {
            return -1.0f; // not there for this ray
        }
        const RaycastHit2D hit{
            collider, {point.x, point.y}, {normal.x, normal.y}, fraction * length, fraction};
        if (all) {
            hits.push_back(hit);
            return 1.0f;
        }
        if (hits.empty()) {
            hits.push_back(hit);
        } else if (fraction < hits.front().fraction) {
            hits.front() = hit;
        }
        return fraction; // only nearer hits matter now
    }
};

bool EarlierMade(const Collider2D* a, const Collider2D* b) {
    return a->RefId().index != b->RefId().index ? a->RefId().index < b->RefId().index
                                                : a->RefId().generation < b->RefId().generation;
}

} // namespace

std::optional<RaycastHit2D> PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance,
                                                  LayerMask mask) {
    const std::optional<Ray> ray = MakeRay(origin, direction, distance);
    if (!ray) {
        return std::nullopt;
    }
    SyncTransforms();
    RayQuery query;
    query.mask = mask;
    query.length = ray->length;
    _world->RayCast(&query, ray->from, ray->to);
    if (query.hits.empty()) {
        return std::nullopt;
    }
    return query.hits.front();
}

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                   LayerMask mask) {
    const std::optional<Ray> ray = MakeRay(origin, direction, distance);
    if (!ray) {
        return {};
    }
    SyncTransforms();
    RayQuery query;
    query.mask = mask;
    query.length = ray->length;
    query.all = true;
    _world->RayCast(&query, ray->from, ray->to);
    std::vector<RaycastHit2D>& hits = query.hits;
    std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) {
        return x.fraction != y.fraction ? x.fraction < y.fraction : EarlierMade(x.collider, y.collider);
    });
    // A collider split into pieces is hit once, where the ray meets it first.
    std::vector<RaycastHit2D> out;
    out.reserve(hits.size());
    for (const RaycastHit2D& hit : hits) {
        if (std::none_of(out.begin(), out.end(),
                         [&](const RaycastHit2D& o) { return o.collider == hit.collider; })) {
            out.push_back(hit);
        }
    }
    return out;
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vector2 point, float radius, LayerMask mask) {
    if (!Finite(point) || !std::isfinite(radius) || radius < 0.0f) {
        return {};
    }
    SyncTransforms();
    struct Query final : b2QueryCallback {
        b2CircleShape circle;
        b2Transform identity;
        LayerMask mask;
        std::vector<Collider2D*> found;

        bool ReportFixture(b2Fixture* fixture) override {
            Collider2D* collider = ColliderOf(fixture);
            if (collider == nullptr || !collider->IsActiveAndEnabled() ||
                !mask.Contains(collider->Object().Layer()) ||
                std::find(found.begin(), found.end(), collider) != found.end()) {
                return true;
            }
            if (b2TestOverlap(&circle, 0, fixture->GetShape(), 0, identity,
                              fixture->GetBody()->GetTransform())) {
                found.push_back(collider);
            }
            return true;
        }
    };
    Query query;
    query.circle.m_p.Set(point.x, point.y);
    query.circle.m_radius = radius;
    query.identity.SetIdentity();
    query.mask = mask;
    b2AABB box;
    box.lowerBound.Set(point.x - radius, point.y - radius);
    box.upperBound.Set(point.x + radius, point.y + radius);
    _world->QueryAABB(&query, box);
    std::sort(query.found.begin(), query.found.end(), EarlierMade);
    return std::move(query.found);
}

} // namespace engine
