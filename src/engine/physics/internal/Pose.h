#pragma once
// Poses and planar maps between transforms and Box2D bodies. The arena turns
// objects about z only, so what the plane sees of a world matrix is six
// numbers, and a body's pose is a point and an angle.

#include "engine/Vector.h"

#include <array>
#include <cmath>

namespace engine {

class Matrix4x4;
class Transform;

// Where a body stands: world position and the angle of its x axis.
struct BodyPose {
    Vector2 position;
    float angle = 0.0f; // radians
    float cos = 1.0f;
    float sin = 0.0f;
    bool finite = true;
};

// The part of a world matrix that the plane sees, as [a, b, c, d, tx, ty]:
// x' = a x + c y + tx, y' = b x + d y + ty.
using PlanarMatrix = std::array<float, 6>;

// Rows x and y of a world matrix (m[0..3][0], then m[0..3][1]), as a body's
// slot keeps it.
using WorldRows = std::array<float, 8>;

// A transform's local matrix as a collider right below its body needs it:
// columns 0, 1 and 3, made from the local position, rotation and scale kept
// beside them, so it is remade only when one of those changes.
struct LocalColumns {
    std::array<float, 10> values{};
    std::array<float, 12> columns{};
    bool valid = false;
};

inline bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

BodyPose PoseOf(const Transform& transform);
WorldRows RowsOf(const Matrix4x4& m);
PlanarMatrix PlanarPart(const Matrix4x4& m);
PlanarMatrix PlanarPartOfRows(const WorldRows& rows);
// The planar part of parent * local, summed as Matrix4x4's product sums it,
// so it is the child's LocalToWorld() to the bit.
PlanarMatrix PlanarPartOfProduct(const WorldRows& parentRows, const std::array<float, 12>& localColumns);
// The local columns of `transform`, remade in `cache` when its local values
// changed at all.
const std::array<float, 12>& LocalColumnsOf(const Transform& transform, LocalColumns& cache);

// An object's space (its planar world matrix) in the space of a body at `body`.
PlanarMatrix RelativeAffine(const PlanarMatrix& m, const BodyPose& body);
PlanarMatrix RelativeAffine(const Transform& transform, const BodyPose& body);
// Equal up to the float noise between a transform and its body.
bool NearlyEqual(const PlanarMatrix& x, const PlanarMatrix& y);

} // namespace engine
