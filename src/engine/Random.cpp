/*
 * Produces repeatable random numbers from a 64-bit state. NextUInt is the one source of bits, and
 * the other draws shape its output into floats, ranges, points and doubles. Each draw moves the
 * state on, so the number and order of calls decide everything that follows. The functions in
 * Random forward to one generator shared by their callers.
 */
#include "Random.h"

#include "MathUtil.h"

#include <cmath>

namespace engine {

// PCG32 (XSH RR): small, fast and well distributed.
RandomGenerator::RandomGenerator(std::uint64_t seed) { Seed(seed); }

void RandomGenerator::Seed(std::uint64_t seed) {
    _state = 0;
    // The increment has to be odd for the state to run through its full period.
    _increment = (seed << 1u) | 1u;
    NextUInt();
    _state += seed ^ 0x853C49E6748FEA9BULL;
    NextUInt();
}

std::uint32_t RandomGenerator::NextUInt() {
    const std::uint64_t old = _state;
    _state = old * 6364136223846793005ULL + _increment;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    // Rotates right by the top five bits of the old state. The mask turns a left shift of 32,
    // which is undefined, into 0 when the rotation is 0.
    return (xorshifted >> rotation) | (xorshifted << ((32u - rotation) & 31u));
}

float RandomGenerator::Value() {
    // 24 bits over 2^24 - 1 steps so both 0 and 1 can come out.
    return static_cast<float>(NextUInt() >> 8u) / 16777215.0f;
}

float RandomGenerator::Range(float a, float b) { return a + (b - a) * Value(); }

int RandomGenerator::Range(int a, int b) {
    // An empty range returns without drawing, so it leaves the sequence where it was.
    if (b <= a) {
        return a;
    }
    // Widened first, as b - a can overflow an int. For Range(1, 7) the span is 6, and a draw of
    // 2^31 gives 3, so the result is 4.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Multiply-shift maps 32 random bits onto the span with negligible bias.
    const std::uint64_t draw = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32u;
    return static_cast<int>(a + static_cast<std::int64_t>(draw));
}

Vector2 RandomGenerator::InsideUnitCircle() {
    const float angle = Range(0.0f, 2.0f * Mathf::kPi);
    // Area grows with the square of the radius; without the root, points would crowd around the
    // centre.
    const float radius = std::sqrt(Value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

Vector2 RandomGenerator::OnUnitCircle() {
    const float angle = Range(0.0f, 2.0f * Mathf::kPi);
    return {std::cos(angle), std::sin(angle)};
}

double RandomGenerator::NextDouble() {
    const std::uint64_t high = NextUInt() >> 5u;
    const std::uint64_t low = NextUInt() >> 6u;
    // Joins 27 and 26 bits into 53, all a double holds exactly, and divides by 2^53, so the
    // largest result stays below 1.
    return static_cast<double>(high * 67108864ULL + low) / 9007199254740992.0;
}

namespace Random {

RandomGenerator& Shared() {
    // Created on first use with a fixed seed, so a run that does not call Seed repeats the same
    // sequence.
    static RandomGenerator generator(0xB017B4A11ULL);
    return generator;
}

void Seed(std::uint64_t seed) { Shared().Seed(seed); }
float Value() { return Shared().Value(); }
float Range(float a, float b) { return Shared().Range(a, b); }
int Range(int a, int b) { return Shared().Range(a, b); }
Vector2 InsideUnitCircle() { return Shared().InsideUnitCircle(); }
Vector2 OnUnitCircle() { return Shared().OnUnitCircle(); }
std::uint64_t NewSeed() {
    return (static_cast<std::uint64_t>(Shared().NextUInt()) << 32u) | Shared().NextUInt();
}

} // namespace Random

} // namespace engine
