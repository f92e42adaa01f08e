#pragma once
// The plain settings records of a particle system.

#include <cstdint>

namespace engine {

template <class T> class FieldListBuilder;

// A value drawn anew for every particle between two ends; in data a number
// (both ends the same) or [min, max].
struct ParticleRange {
    float min = 0.0f;
    float max = 0.0f;

    constexpr ParticleRange() = default;
    constexpr ParticleRange(float value) : min(value), max(value) {} // NOLINT: a number is a range
    constexpr ParticleRange(float low, float high) : min(low), max(high) {}
};

// `count` particles at once, `time` seconds into each cycle.
struct ParticleBurst {
    float time = 0.0f;
    int count = 30;

    static void Describe(FieldListBuilder<ParticleBurst>& record);
};

// Where particles start and which way they fly, in the system's own space.
//   circle: anywhere within `radius` of the centre, flying outwards
//   cone:   along the local up axis from a base `radius` wide on each side,
//           spreading up to `angle` degrees (the outer edges the most)
struct ParticleShape {
    enum class Type { Circle, Cone };

    Type type = Type::Cone;
    float radius = 1.0f;
    float angle = 25.0f;

    static void Describe(FieldListBuilder<ParticleShape>& record);
};

} // namespace engine
