/*
 * Compile-time 3D direction and fill constants, with helpers that build a new vector from an old
 * one. The constants take +y as up and +z as forward.
 */
#pragma once
// 3D vector constants and component swaps.

#include "engine/Vector.h"

namespace game {

class Vector3Extension {
public:
    Vector3Extension() = delete;

    static constexpr engine::Vector3 back{0.0f, 0.0f, -1.0f};
    static constexpr engine::Vector3 down{0.0f, -1.0f, 0.0f};
    static constexpr engine::Vector3 forward{0.0f, 0.0f, 1.0f};
    static constexpr engine::Vector3 left{-1.0f, 0.0f, 0.0f};
    static constexpr engine::Vector3 one{1.0f, 1.0f, 1.0f};
    static constexpr engine::Vector3 right{1.0f, 0.0f, 0.0f};
    static constexpr engine::Vector3 up{0.0f, 1.0f, 0.0f};
    static constexpr engine::Vector3 zero{0.0f, 0.0f, 0.0f};

    // Drops z, so a trip to 2D and back through Vector2Extension::ToVector3 returns with z = 0.
    static constexpr engine::Vector2 ToVector2(const engine::Vector3& vector) { return {vector.x, vector.y}; }
    static constexpr engine::Vector3 NewX(const engine::Vector3& v, float x) { return {x, v.y, v.z}; }
    static constexpr engine::Vector3 NewY(const engine::Vector3& v, float y) { return {v.x, y, v.z}; }
    static constexpr engine::Vector3 NewZ(const engine::Vector3& v, float z) { return {v.x, v.y, z}; }
    // The two-component forms take their values in axis order and copy the remaining one:
    // NewXZ({1, 2, 3}, 7, 9) gives {7, 2, 9}.
    static constexpr engine::Vector3 NewXY(const engine::Vector3& v, float x, float y) { return {x, y, v.z}; }
    static constexpr engine::Vector3 NewXZ(const engine::Vector3& v, float x, float z) { return {x, v.y, z}; }
    static constexpr engine::Vector3 NewYZ(const engine::Vector3& v, float y, float z) { return {v.x, y, z}; }
};

} // namespace game
