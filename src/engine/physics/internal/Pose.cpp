#include "engine/physics/internal/Pose.h"

#include "engine/Transform.h"

#include <algorithm>
#include <cstring>

namespace engine {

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

WorldRows RowsOf(const Matrix4x4& m) {
    return {m.m[0][0], m.m[1][0], m.m[2][0], m.m[3][0], m.m[0][1], m.m[1][1], m.m[2][1], m.m[3][1]};
}

PlanarMatrix PlanarPart(const Matrix4x4& m) {
    return {m.m[0][0], m.m[0][1], m.m[1][0], m.m[1][1], m.m[3][0], m.m[3][1]};
}

PlanarMatrix PlanarPartOfRows(const WorldRows& rows) {
    return {rows[0], rows[4], rows[1], rows[5], rows[3], rows[7]};
}

PlanarMatrix PlanarPartOfProduct(const WorldRows& parentRows, const std::array<float, 12>& local) {
    // `held` picks the local column kept at local[4 * held].
    const auto entry = [&](std::size_t held, std::size_t row) {
        const float* column = &local[held * 4];
        const float* parent = &parentRows[row * 4];
        return parent[0] * column[0] + parent[1] * column[1] + parent[2] * column[2] + parent[3] * column[3];
    };
    return {entry(0, 0), entry(0, 1), entry(1, 0), entry(1, 1), entry(2, 0), entry(2, 1)};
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

PlanarMatrix RelativeAffine(const PlanarMatrix& m, const BodyPose& body) {
    const float cs = body.cos;
    const float sn = body.sin;
    const float a = m[0], b = m[1], c = m[2], d = m[3];
    const float dx = m[4] - body.position.x;
    const float dy = m[5] - body.position.y;
    return {cs * a + sn * b,  -sn * a + cs * b,  cs * c + sn * d,
            -sn * c + cs * d, cs * dx + sn * dy, -sn * dx + cs * dy};
}

PlanarMatrix RelativeAffine(const Transform& transform, const BodyPose& body) {
    return RelativeAffine(PlanarPart(transform.LocalToWorld()), body);
}

bool NearlyEqual(const PlanarMatrix& x, const PlanarMatrix& y) {
    // Quaternions against angles leave about 1e-6 between a transform and its
    // body; a real change beyond 1e-4 is applied, and smaller ones add up until
    // they are, since the comparison is with the outline last built.
    for (std::size_t i = 0; i < x.size(); ++i) {
        const float tolerance = 1e-4f * std::max(1.0f, std::fabs(x[i]));
        if (!(std::fabs(x[i] - y[i]) <= tolerance)) {
            return false;
        }
    }
    return true;
}

} // namespace engine
