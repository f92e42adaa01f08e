/*
 * Compile-time 2D direction and fill constants, with helpers that return a changed copy and leave
 * their argument as it was.
 */
#pragma once
// 2D vector constants and component swaps.

#include "engine/Vector.h"

namespace game {

class Vector2Extension {
public:
    Vector2Extension() = delete;

    static constexpr engine::Vector2 down{0.0f, -1.0f};
    static constexpr engine::Vector2 left{-1.0f, 0.0f};
    static constexpr engine::Vector2 one{1.0f, 1.0f};
    static constexpr engine::Vector2 right{1.0f, 0.0f};
    static constexpr engine::Vector2 up{0.0f, 1.0f};
    static constexpr engine::Vector2 zero{0.0f, 0.0f};
    static constexpr engine::Vector2 half{0.5f, 0.5f};

    // Puts the vector on the z = 0 plane.
    static constexpr engine::Vector3 ToVector3(engine::Vector2 vector) { return {vector.x, vector.y, 0.0f}; }
    // The result has to be used: NewX({1, 2}, 5) returns {5, 2}, and the vector passed in stays
    // {1, 2}.
    static constexpr engine::Vector2 NewX(engine::Vector2 vector, float x) { return {x, vector.y}; }
    static constexpr engine::Vector2 NewY(engine::Vector2 vector, float y) { return {vector.x, y}; }
};

} // namespace game
