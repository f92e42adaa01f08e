/*
 * Supplies two small value types made of floats, with arithmetic that is mostly constexpr and
 * inline. The two mix in one direction freely: a Vector2 turns into a Vector3 with z = 0 by
 * itself, while going back drops z and has to be written out. Operations that need more than
 * arithmetic, such as Normalized and Angle, are defined in the source file.
 */
#pragma once
// 2D and 3D vectors. Equality is tolerant: two vectors are equal when their
// squared distance is below 1e-10, which is what gameplay code means when it
// asks whether a robot stands "exactly" on a point.

#include <cmath>

namespace engine {

// Compared with a squared distance, so it stands for a distance of 1e-5. Points 0.000009 apart
// (squared 8.1e-11) are equal, points 0.00002 apart (squared 4e-10) are not. Equality of this sort
// is not transitive, so it does not suit keys in a container.
inline constexpr float kVectorEqualityEpsilon = 1e-10f;

// Vector2 names Vector3 in a constructor before Vector3 is complete, so that constructor is only
// declared in the class and defined after both types.
struct Vector3;

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}
    explicit constexpr Vector2(const Vector3& v);

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // There is no check for zero; dividing by it gives infinities or NaN, which is why Normalized
    // tests the length first.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    Vector2& operator/=(float s) { x /= s; y /= s; return *this; }

    // Avoids the square root, so it is the cheaper choice for comparing lengths, provided the
    // limit is squared too.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vector2 Normalized() const;

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);
    // Values of t outside 0 to 1 extrapolate: from (0,0) to (10,0), t = 1.5 gives (15,0), where
    // Lerp would stop at (10,0).
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    // Unsigned angle in degrees, 0 to 180.
    static float Angle(Vector2 from, Vector2 to);
    // Signed angle in degrees from `from` to `to`, counter-clockwise positive.
    static float SignedAngle(Vector2 from, Vector2 to);

    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
    static constexpr Vector2 Up() { return {0, 1}; }
    static constexpr Vector2 Down() { return {0, -1}; }
    static constexpr Vector2 Left() { return {-1, 0}; }
    static constexpr Vector2 Right() { return {1, 0}; }
};

inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }
// A NaN component makes the comparison false, so such a vector is unequal even to itself.
inline bool operator==(Vector2 a, Vector2 b) { return (a - b).SqrMagnitude() < kVectorEqualityEpsilon; }
inline bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float xValue, float yValue, float zValue = 0.0f) : x(xValue), y(yValue), z(zValue) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {} // NOLINT: implicit like the 2D/3D mix in gameplay code

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vector3 Normalized() const;

    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The result is perpendicular to both inputs and changes sign when they are swapped:
    // Cross(Right(), Up()) is (0,0,1), which is Forward().
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    // Unsigned, in degrees from 0 to 180; a pair with a vector of nearly zero length gives 0.
    static float Angle(const Vector3& from, const Vector3& to);

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }
};

inline constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}
inline constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }
// Comparing a Vector2 with a Vector3 lands here through the implicit conversion, so z counts:
// (1,2) and (1,2,5) are unequal.
inline bool operator==(const Vector3& a, const Vector3& b) { return (a - b).SqrMagnitude() < kVectorEqualityEpsilon; }
inline bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

} // namespace engine
