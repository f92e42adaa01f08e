/*
 * Reduces 3D transforms and world matrices to what the physics plane needs: a point with an angle,
 * two matrix rows, or six affine numbers. The matrices are indexed column first, so m[3] holds the
 * translation. Local columns are cached by the caller and remade only when their inputs change.
 */
#include "engine/physics/internal/Pose.h"

#include "engine/Transform.h"

#include <cstring>

namespace engine {

BodyPose PoseOf(const Transform& transform) {
    const Vector3 position = transform.Position();
    const Quaternion q = transform.Rotation();
    // The image of the x axis, without a full rotation of a vector.
    const float rx = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    // A quarter turn about z has q.z and q.w near 0.707, which gives rx = 0, ry = 1 and an angle
    // of pi/2.
    const float ry = 2.0f * (q.x * q.y + q.w * q.z);
    const float length = std::sqrt(rx * rx + ry * ry);
    BodyPose pose;
    pose.position = {position.x, position.y};
    pose.angle = std::atan2(ry, rx);
    // When the x axis points straight along z its planar length is 0, and the default cos 1 and
    // sin 0 stay, matching atan2(0, 0) = 0.
    if (length > 0.0f) {
        pose.cos = rx / length;
        pose.sin = ry / length;
    }
    pose.finite = Finite(pose.position) && std::isfinite(pose.angle);
    return pose;
}

WorldRows RowsOf(const Matrix4x4& m) {
    return {m.m[0][0], m.m[1][0], m.m[2][0], m.m[3][0], m.m[0][1], m.m[1][1], m.m[2][1], m.m[3][1]};
}

PlanarMatrix PlanarPart(const Matrix4x4& m) {
    return {m.m[0][0], m.m[0][1], m.m[1][0], m.m[1][1], m.m[3][0], m.m[3][1]};
}

const std::array<float, 12>& LocalColumnsOf(const Transform& transform, LocalColumns& cache) {
    const Vector3 position = transform.LocalPosition();
    const Quaternion& rotation = transform.LocalRotation();
    const Vector3& scale = transform.LocalScale();
    const std::array<float, 10> values{position.x, position.y, position.z, rotation.x, rotation.y,
                                       rotation.z, rotation.w, scale.x,    scale.y,    scale.z};
    // Compared bit for bit: the matrix is remade for any change at all.
    if (!cache.valid || std::memcmp(values.data(), cache.values.data(), sizeof(values)) != 0) {
        const Matrix4x4 local = Matrix4x4::TRS(position, rotation, scale);
        // Column 2 is skipped: it is multiplied by a point's z, which is 0 for a planar outline.
        for (std::size_t row = 0; row < 4; ++row) {
            cache.columns[row] = local.m[0][row];
            cache.columns[4 + row] = local.m[1][row];
            cache.columns[8 + row] = local.m[3][row];
        }
        cache.values = values;
        cache.valid = true;
    }
    return cache.columns;
}

PlanarMatrix RelativeAffine(const Transform& transform, const BodyPose& body) {
    return RelativeAffine(PlanarPart(transform.LocalToWorld()), body);
}

} // namespace engine
