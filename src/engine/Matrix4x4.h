#pragma once
// 4x4 affine transforms, column-major (m[column][row]).

#include "Quaternion.h"
#include "Vector.h"

namespace engine {

struct Matrix4x4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 TRS(const Vector3& translation, const Quaternion& rotation, const Vector3& scale);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(const Vector3& p) const;
    Vector3 MultiplyVector(const Vector3& v) const;
    // Inverse of an affine matrix (rotation, scale and translation).
    Matrix4x4 InverseAffine() const;
    Vector3 Translation() const { return {m[3][0], m[3][1], m[3][2]}; }
};

} // namespace engine
