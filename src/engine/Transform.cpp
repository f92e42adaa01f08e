/*
 * Keeps each node's local pose and works out its world pose only when someone asks. A setter
 * stores the local value and marks the node and its subtree dirty; the next world read climbs to
 * the nearest clean ancestor and recomputes downwards from there. World setters convert into the
 * parent's space and then use the local setters. Links between nodes are raw pointers held on both
 * sides, with parentless live nodes listed in their scene's roots, so re-parenting has to update
 * these lists together.
 */
#include "Transform.h"

#include "Log.h"
#include "Reflect.h"
#include "Scene.h"
#include "SceneObject.h"
#include "engine/internal/World.h"

#include <algorithm>

namespace engine {

void Transform::Describe(TypeBuilder<Transform>&) {}
ENGINE_DEFINE_TYPE(Transform)

namespace {
// One counter serves all transforms and is raised before use, so a version it hands out is never
// given twice and differs from the initial 1.
std::uint64_t g_versionCounter = 1;
std::uint64_t g_hierarchyEpoch = 1;
} // namespace

std::uint64_t Transform::HierarchyEpoch() {
    return g_hierarchyEpoch;
}

void Transform::MarkDirty() {
    // A dirty node's subtree is dirty already (world values are computed top
    // down), so the walk stops there.
    if (_dirty) {
        return;
    }
    _dirty = true;
    _version = ++g_versionCounter;
    for (Transform* child : _children) {
        child->MarkDirty();
    }
}

void Transform::MarkMoved() {
    // Without this, a second move before any world read would return early in MarkDirty and leave
    // the version unchanged, hiding the move from code that compares versions.
    _dirty = false; // force the walk even if this node was dirty already
    MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!_dirty) {
        return;
    }
    const Matrix4x4 local = Matrix4x4::TRS(ComputeLocalPosition(), _localRotation, _localScale);
    if (_parent != nullptr) {
        // The parent's cached values are read directly below, so they must be brought up to date
        // first.
        _parent->UpdateWorld();
        _localToWorld = _parent->_localToWorld * local;
        // Normalizing at each level keeps rounding errors from building up down a deep tree.
        _worldRotation = (_parent->_worldRotation * _localRotation).Normalized();
        // Multiplied axis by axis, ignoring rotation: a parent scale of (2, 1, 1) and a local (3,
        // 1, 1) give (6, 1, 1).
        _lossyScale = Vector3::Scale(_parent->_lossyScale, _localScale);
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
        _lossyScale = _localScale;
    }
    _dirty = false;
}

void Transform::SetLocalPosition(const Vector3& position) {
    StoreLocalPosition(position);
    MarkMoved();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    _localRotation = rotation.Normalized();
    MarkMoved();
}

void Transform::SetLocalScale(const Vector3& scale) {
    _localScale = scale;
    MarkMoved();
}

Vector3 Transform::Position() const {
    UpdateWorld();
    return _localToWorld.Translation();
}

void Transform::SetPosition(const Vector3& position) {
    if (_parent == nullptr) {
        SetLocalPosition(position);
    } else {
        // Under an unrotated, unscaled parent at (10, 0, 0), world (12, 0, 0) is stored as local
        // (2, 0, 0).
        SetLocalPosition(_parent->InverseTransformPoint(position));
    }
}

Quaternion Transform::Rotation() const {
    UpdateWorld();
    return _worldRotation;
}

void Transform::SetRotation(const Quaternion& rotation) {
    if (_parent == nullptr) {
        SetLocalRotation(rotation);
    } else {
        // World rotation is parent times local, so the parent's inverse goes on the left.
        SetLocalRotation(Quaternion::Inverse(_parent->Rotation()) * rotation);
    }
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetRotation(rotation);
    SetPosition(position);
}

Vector3 Transform::LossyScale() const {
    UpdateWorld();
    return _lossyScale;
}

const Matrix4x4& Transform::LocalToWorld() const {
    UpdateWorld();
    return _localToWorld;
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
    return LocalToWorld().MultiplyPoint(point);
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    return LocalToWorld().InverseAffine().MultiplyPoint(point);
}

// Undoes rotation only, so scale and position have no effect and the length is kept.
Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return Quaternion::Inverse(Rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
    return LocalToWorld().MultiplyVector(vector);
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent != nullptr) {
        t = t->_parent;
    }
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        return nullptr;
    }
    return _children[static_cast<std::size_t>(index)];
}

// The walk starts at this node, so a transform counts as a child of itself; SetParent relies on
// that to refuse self-parenting too.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->_parent) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

// Does nothing for a root. The scene's root list and the dirty marks are left to the caller.
void Transform::DetachFromParent() {
    if (_parent != nullptr) {
        g_hierarchyEpoch++;
        std::erase(_parent->_children, this);
        _parent = nullptr;
    }
}

// Expects a non-null parent and a node already detached, or it would stay in its old parent's list
// as well.
void Transform::AttachTo(Transform* parent, int index) {
    g_hierarchyEpoch++;
    _parent = parent;
    auto& siblings = parent->_children;
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Same parent: the node only moves to the end of its siblings, while a root keeps its place.
    if (parent == _parent) {
        if (parent != nullptr) {
            SetAsLastSibling();
        }
        return;
    }
    // A cycle would make the upward walks, such as Root(), run forever.
    if (parent != nullptr && parent->IsChildOf(*this)) {
        Log::Error("cannot parent an object to its own descendant", &Object());
        return;
    }
    SceneObject& object = Object();
    if (parent != nullptr && object.IsLive() && !parent->Object().IsLive()) {
        Log::Error("cannot parent a live object to a template", &object);
        return;
    }
    Transform* const previousParent = _parent;
    Vector3 worldPosition;
    Quaternion worldRotation;
    Vector3 worldScale;
    // The world pose has to be read while the old parent is still linked; afterwards it would be
    // computed from the new one.
    if (worldPositionStays) {
        worldPosition = Position();
        worldRotation = Rotation();
        worldScale = LossyScale();
    }
    Scene* scene = object.GetScene();
    // Must come before attaching, while a null _parent still tells that the node is in the root
    // list.
    if (_parent == nullptr && scene != nullptr) {
        std::erase(scene->_roots, this);
    }
    DetachFromParent();
    if (parent != nullptr) {
        AttachTo(parent, parent->ChildCount());
        Scene* newScene = parent->Object().GetScene();
        if (object.IsLive() && newScene != scene) {
            World::Get().AssignScene(object, newScene);
        }
    } else if (scene != nullptr) {
        scene->_roots.push_back(this);
    }
    if (worldPositionStays) {
        const Vector3 parentScale = parent != nullptr ? parent->LossyScale() : Vector3::One();
        // World scale 6 under a parent scale of 2 becomes local 3. A zero parent scale cannot be
        // divided out, so the world value is kept as the local one.
        auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
        _localScale = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                       divide(worldScale.z, parentScale.z)};
        MarkMoved();
        SetRotation(worldRotation);
        SetPosition(worldPosition);
    } else {
        MarkMoved();
    }
    // Called once links and pose are final, so overrides see the new place. The active state is
    // refreshed last because it depends on the new ancestors.
    OnPlaceChanged(previousParent);
    if (object.IsLive()) {
        World::Get().RefreshActive(object);
    }
}

// Gives 0 also for a node with neither parent nor scene.
int Transform::SiblingIndex() const {
    const std::vector<Transform*>* siblings = nullptr;
    if (_parent != nullptr) {
        siblings = &_parent->_children;
    } else if (Scene* scene = Object().GetScene()) {
        siblings = &scene->_roots;
    }
    if (siblings == nullptr) {
        return 0;
    }
    const auto it = std::find(siblings->begin(), siblings->end(), this);
    return it == siblings->end() ? 0 : static_cast<int>(it - siblings->begin());
}

void Transform::SetSiblingIndex(int index) {
    std::vector<Transform*>* siblings = nullptr;
    if (_parent != nullptr) {
        siblings = &_parent->_children;
    } else if (Scene* scene = Object().GetScene()) {
        siblings = &scene->_roots;
    }
    if (siblings == nullptr) {
        return;
    }
    // The node is removed before clamping, so the index counts places among the others: with four
    // siblings, 3 is the last place.
    std::erase(*siblings, this);
    index = std::clamp(index, 0, static_cast<int>(siblings->size()));
    siblings->insert(siblings->begin() + index, this);
    OnPlaceChanged(_parent);
}

void Transform::SetAsLastSibling() {
    // Any index past the end is clamped to it, so a huge one means last.
    SetSiblingIndex(1 << 30);
}

// An empty path returns this node. Each step takes the first child with the name and never goes
// back: if two children are called "A" and only the second has a "B", "A/B" gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->_children) {
            if (child->Object().Name() == name) {
                next = child;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

} // namespace engine
