#pragma once
// Position, rotation and scale of a scene object relative to its parent, and
// the tree of parents and children. World values are computed on demand and
// cached until something above or at this node changes.

#include "Component.h"
#include "Matrix4x4.h"
#include "Quaternion.h"
#include "Vector.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class Transform : public Component {
    ENGINE_TYPE(Transform, Component)
public:
    Vector3 LocalPosition() const { return ComputeLocalPosition(); }
    void SetLocalPosition(const Vector3& position);
    const Quaternion& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& rotation);
    const Vector3& LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& scale);
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // The world scale, exact for unrotated parents and an approximation otherwise.
    Vector3 LossyScale() const;

    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }

    void Translate(const Vector3& worldOffset) { SetPosition(Position() + worldOffset); }

    Transform* Parent() const { return _parent; }
    // Re-parents; with worldPositionStays the world pose is kept, otherwise the
    // local values are kept. A null parent moves the object to its scene's root.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root();
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return _children; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A descendant by "Child/Grandchild" path.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& direction) const { return Rotation() * direction; }
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    Vector3 TransformVector(const Vector3& vector) const;
    const Matrix4x4& LocalToWorld() const;
    Matrix4x4 WorldToLocal() const { return LocalToWorld().InverseAffine(); }

    // Changes whenever the world pose of this transform may have changed.
    std::uint64_t Version() const { return _version; }
    // Changes whenever any transform anywhere gets or loses a parent: while it
    // stays the same, every object has the ancestors it had.
    static std::uint64_t HierarchyEpoch();

protected:
    virtual Vector3 ComputeLocalPosition() const { return _localPosition; }
    // The local position written by SetLocalPosition; rect transforms turn it
    // into their anchored position.
    virtual void StoreLocalPosition(const Vector3& position) { _localPosition = position; }
    // Marks this transform and everything below it as moved.
    void MarkMoved();
    // After a new parent or a new place among the siblings.
    virtual void OnPlaceChanged(Transform* /*previousParent*/) {}
    void MarkDirty();

    Vector3 _localPosition;

private:
    friend class SceneObject;
    friend class World;
    friend class SceneBuilder;

    void UpdateWorld() const;
    void DetachFromParent();
    void AttachTo(Transform* parent, int index);

    Quaternion _localRotation;
    Vector3 _localScale{1.0f, 1.0f, 1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;

    mutable Matrix4x4 _localToWorld;
    mutable Quaternion _worldRotation;
    mutable Vector3 _lossyScale{1.0f, 1.0f, 1.0f};
    mutable bool _dirty = true;
    std::uint64_t _version = 1;
};

} // namespace engine
