#pragma once
// Poses and planar maps between transforms and Box2D bodies. The arena turns
// objects about z only, so what the plane sees of a world matrix is six
// numbers, and a body's pose is a point and an angle.

#include "engine/Vector.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

struct Matrix4x4;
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
// The local columns of `transform`, remade in `cache` when its local values
// changed at all.
const std::array<float, 12>& LocalColumnsOf(const Transform& transform, LocalColumns& cache);
PlanarMatrix RelativeAffine(const Transform& transform, const BodyPose& body);

// The rest runs for every collider of every moved body, so it is inline.

inline PlanarMatrix PlanarPartOfRows(const WorldRows& rows) {
    return {rows[0], rows[4], rows[1], rows[5], rows[3], rows[7]};
}

// The planar part of parent * local, summed as Matrix4x4's product sums it,
// so it is the child's LocalToWorld() to the bit.
inline PlanarMatrix PlanarPartOfProduct(const WorldRows& parentRows, const std::array<float, 12>& local) {
    // `held` picks the local column kept at local[4 * held].
    const auto entry = [&](std::size_t held, std::size_t row) {
        const float* column = &local[held * 4];
        const float* parent = &parentRows[row * 4];
        return parent[0] * column[0] + parent[1] * column[1] + parent[2] * column[2] + parent[3] * column[3];
    };
    return {entry(0, 0), entry(0, 1), entry(1, 0), entry(1, 1), entry(2, 0), entry(2, 1)};
}

// An object's space (its planar world matrix) in the space of a body at `body`.
inline PlanarMatrix RelativeAffine(const PlanarMatrix& m, const BodyPose& body) {
    const float cs = body.cos;
    const float sn = body.sin;
    const float a = m[0], b = m[1], c = m[2], d = m[3];
    const float dx = m[4] - body.position.x;
    const float dy = m[5] - body.position.y;
    return {cs * a + sn * b,  -sn * a + cs * b,  cs * c + sn * d,
            -sn * c + cs * d, cs * dx + sn * dy, -sn * dx + cs * dy};
}

// Equal up to the float noise between a transform and its body. Quaternions
// against angles leave about 1e-6 between the two; a real change beyond 1e-4
// is applied, and smaller ones add up until they are, since the comparison is
// with the outline last built.
inline bool NearlyEqual(const PlanarMatrix& x, const PlanarMatrix& y) {
    for (std::size_t i = 0; i < x.size(); ++i) {
        const float tolerance = 1e-4f * std::max(1.0f, std::fabs(x[i]));
        if (!(std::fabs(x[i] - y[i]) <= tolerance)) {
            return false;
        }
    }
    return true;
}

} // namespace engine
