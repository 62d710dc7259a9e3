/*
 * Draws every random value from one generator, seeded from the random device on first use and
 * reseeded by InitState. Shapes are sampled by drawing points in the enclosing box until one falls
 * inside, which keeps the density even.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <random>

#include "engine/math/Mathf.h"

namespace engine {

namespace {
std::mt19937& Gen() {
    static std::mt19937 gen{std::random_device{}()};
    return gen;
}
}  // namespace

void Random::InitState(std::uint32_t seed) { Gen().seed(seed); }
std::uint32_t Random::NextUInt() { return Gen()(); }

// Dividing by the largest 32-bit value makes exactly 1 reachable.
float Random::value() { return static_cast<float>(static_cast<double>(NextUInt()) / 4294967295.0); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The 64-bit difference holds even the full int range. Range(2, 5) has span 3, so a draw of 7
    // gives 2 + 1 = 3.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(NextUInt() % span));
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 p = insideUnitSphere();
        const float len = glm::length(p);
        // Points too near the centre are redrawn, as dividing by a tiny length is unstable.
        if (len > 1e-4f) return p / len;
    }
}

Quaternion Random::rotationUniform() {
    // Shoemake's method: uniform over the unit quaternions.
    const float u1 = value(), u2 = value() * 2.0f * Mathf::PI, u3 = value() * 2.0f * Mathf::PI;
    const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return glm::normalize(Quaternion(a * std::cos(u2), a * std::sin(u2), b * std::sin(u3), b * std::cos(u3)));
}

}  // namespace engine
