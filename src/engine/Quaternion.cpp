/*
 * Builds rotations from Euler angles, an axis or a direction, then blends, compares and applies
 * them. Most paths normalise their result, falling back to the identity when there is no length to
 * divide by. A quaternion and its negation are the same rotation, so blending and comparing look
 * at the sign or size of the dot product. RotateTowards builds on Angle and Slerp, and Slerp on
 * Lerp for close rotations.
 */
#include "Quaternion.h"

#include "MathUtil.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    const float hx = xDegrees * Mathf::kDeg2Rad * 0.5f;
    const float hy = yDegrees * Mathf::kDeg2Rad * 0.5f;
    const float hz = zDegrees * Mathf::kDeg2Rad * 0.5f;
    const Quaternion qx(std::sin(hx), 0, 0, std::cos(hx));
    const Quaternion qy(0, std::sin(hy), 0, std::cos(hy));
    const Quaternion qz(0, 0, std::sin(hz), std::cos(hz));
    // The right-hand factor acts first, which gives the z, x, y order; EulerAngles relies on this
    // same order to take the angles apart again.
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 n = axis.Normalized();
    // A zero axis gives no direction to turn about, so the result is no rotation at all.
    if (n.SqrMagnitude() == 0.0f) {
        return Identity();
    }
    const float half = degrees * Mathf::kDeg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

// Expects three perpendicular unit axes. The branches pick a component that is well away from
// zero, because the others are divided by it. For a half turn about z the diagonal is -1, -1, 1:
// the trace is -1, and the first formula would divide by zero, while the last branch gets s = 4, z
// = 1 and w = 0.
static Quaternion FromBasis(const Vector3& xAxis, const Vector3& yAxis, const Vector3& zAxis) {
    // Columns of the rotation matrix are the three axes.
    const float m00 = xAxis.x, m01 = yAxis.x, m02 = zAxis.x;
    const float m10 = xAxis.y, m11 = yAxis.y, m12 = zAxis.y;
    const float m20 = xAxis.z, m21 = yAxis.z, m22 = zAxis.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 zAxis = forward.Normalized();
    if (zAxis.SqrMagnitude() == 0.0f) {
        return Identity();
    }
    Vector3 xAxis = Vector3::Cross(up, zAxis);
    // A zero `up` ends here as well, since its cross product is also zero.
    if (xAxis.SqrMagnitude() < 1e-12f) {
        // Up is parallel to forward: the shortest rotation from the z axis will do.
        const Vector3 axis = Vector3::Cross(Vector3::Forward(), zAxis);
        if (axis.SqrMagnitude() < 1e-12f) {
            // Forward lies along the z axis itself, so the cross product gives no axis. It is
            // either already in place or exactly opposite, where a half turn about y serves.
            return zAxis.z > 0.0f ? Identity() : AngleAxis(180.0f, Vector3::Up());
        }
        return AngleAxis(Vector3::Angle(Vector3::Forward(), zAxis), axis);
    }
    xAxis = xAxis.Normalized();
    // Both inputs are perpendicular and of unit length, so this product needs no normalising.
    const Vector3 yAxis = Vector3::Cross(zAxis, xAxis);
    return FromBasis(xAxis, yAxis, zAxis);
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    // Negating b when the dot product is negative keeps its rotation but makes the blend take the
    // shorter way round.
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const Quaternion r(a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
                       a.w + (b.w * sign - a.w) * t);
    return r.Normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& bIn, float t) {
    t = Mathf::Clamp01(t);
    Quaternion b = bIn;
    float cosine = Dot(a, b);
    if (cosine < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    // For nearly equal rotations sin(angle) comes close to zero and the weights below would lose
    // their precision. The linear blend is practically the same there. The test also keeps acos
    // within its domain.
    if (cosine > 0.9995f) {
        return Lerp(a, b, t);
    }
    const float angle = std::acos(cosine);
    const float sa = std::sin(angle);
    const float wa = std::sin((1.0f - t) * angle) / sa;
    const float wb = std::sin(t * angle) / sa;
    return Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb)
        .Normalized();
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float n = Dot(q, q);
    if (n == 0.0f) {
        return Identity();
    }
    // The conjugate over the squared length also inverts quaternions that are not of unit length.
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The cap at 1 keeps rounding from pushing acos out of its domain. Anything closer than about
    // 0.16 degrees counts as 0, so RotateTowards lands exactly on its target instead of creeping
    // up to it.
    const float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::kRad2Deg;
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) {
        return to;
    }
    // With 90 degrees to go and a step of 30, t is 1/3; a step larger than the rest stops at the
    // target.
    return Slerp(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Vector3 Quaternion::EulerAngles() const {
    const Quaternion q = Normalized();
    // Rotation matrix entries needed for the z-x-y order.
    const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    float ex, ey, ez;
    const float sx = std::clamp(-m12, -1.0f, 1.0f);
    ex = std::asin(sx);
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // With x at 90 or 270 degrees, y and z turn about the same axis and both atan2 calls above
        // would get values near zero. z is set to 0 and y carries the whole turn.
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    auto wrap = [](float radians) {
        float degrees = radians * Mathf::kRad2Deg;
        degrees = std::fmod(degrees, 360.0f);
        if (degrees < 0.0f) {
            degrees += 360.0f;
        }
        // A tiny negative angle from rounding wraps to just under 360; it is reported as 0 so that
        // an unturned object reads as such.
        if (degrees >= 360.0f - 1e-4f) {
            degrees = 0.0f;
        }
        return degrees;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

Quaternion Quaternion::Normalized() const {
    const float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n < 1e-12f) {
        return Identity();
    }
    return {x / n, y / n, z / n, w / n};
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(const Vector3& v) const {
    // v' = v + 2w(u x v) + 2u x (u x v), with u the vector part.
    const Vector3 u(x, y, z);
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

// Meaningful for unit quaternions only, as the dot product grows with their lengths.
bool operator==(const Quaternion& a, const Quaternion& b) { return std::fabs(Quaternion::Dot(a, b)) > 1.0f - 1e-6f; }

} // namespace engine
