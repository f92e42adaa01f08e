#pragma once
// Random numbers. One shared generator serves gameplay (`Random`); separate
// generators (`RandomGenerator`) can be seeded on their own. The draws are
// defined here rather than by the standard library so that a seed gives the
// same run on every machine.

#include "Vector.h"

#include <cstdint>

namespace engine {

class RandomGenerator {
public:
    explicit RandomGenerator(std::uint64_t seed = 0x2545F4914F6CDD1DULL);

    void Seed(std::uint64_t seed);
    std::uint32_t NextUInt();
    // 0 to 1, both ends included.
    float Value();
    // a to b, both ends included.
    float Range(float a, float b);
    // a to b - 1; a when b <= a.
    int Range(int a, int b);
    // A uniform point in the unit disc.
    Vector2 InsideUnitCircle();
    // A uniform point on the unit circle.
    Vector2 OnUnitCircle();
    // 0 to 1, 1 excluded (double precision).
    double NextDouble();

private:
    std::uint64_t _state = 0;
    std::uint64_t _increment = 0;
};

// The shared generator.
namespace Random {
void Seed(std::uint64_t seed);
float Value();
float Range(float a, float b);
int Range(int a, int b);
Vector2 InsideUnitCircle();
Vector2 OnUnitCircle();
RandomGenerator& Shared();
// A fresh seed for a new separate generator, drawn from the shared one so that a
// seeded run stays reproducible.
std::uint64_t NewSeed();
} // namespace Random

} // namespace engine
