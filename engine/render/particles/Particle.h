#pragma once

#include <cstdint>

#include "engine/math/Types.h"

namespace engine {

// One live particle as ParticleSystem::GetParticles hands it out and SetParticles takes it back.
// Positions and velocities are in the system's simulation space.
struct Particle {
    Vector3 position{0.0f};
    Vector3 velocity{0.0f};
    Vector3 rotation3D{0.0f};        // degrees; billboards turn about their view axis by z
    Vector3 angularVelocity3D{0.0f}; // degrees per second, on top of rotation over lifetime
    float startSize = 1.0f;
    Color startColor;
    float startLifetime = 1.0f;
    float remainingLifetime = 1.0f;
    std::uint32_t randomSeed = 0;    // picks the mesh and the rotation-over-lifetime speed
};

}  // namespace engine
