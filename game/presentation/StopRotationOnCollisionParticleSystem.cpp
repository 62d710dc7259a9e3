/*
 * On the first collision, switches off the rotation module and clears the spin of the living
 * particles by copying them out, editing them and writing them back. Start must have run to find
 * the system and size the buffer.
 */
#include "game/presentation/StopRotationOnCollisionParticleSystem.h"

#include <algorithm>
#include <span>

#include "engine/render/particles/ParticleSystem.h"

namespace game {

void StopRotationOnCollisionParticleSystem::Start() {
    ps = GetComponent<engine::ParticleSystem>();
    // A negative maximum would turn into a huge size in the cast, so it is raised to 0 first.
    if (ps) particles.resize(static_cast<std::size_t>(std::max(0, ps->main.maxParticles)));
}

void StopRotationOnCollisionParticleSystem::OnParticleCollision(engine::GameObject& /*other*/) {
    engine::ParticleSystem* system = ps.get();
    if (!system) return;
    system->rotationOverLifetime.enabled = false;
    const int count = system->GetParticles(std::span<engine::Particle>(particles));
    for (int i = 0; i < count; ++i) particles[static_cast<std::size_t>(i)].angularVelocity3D = engine::Vector3(0.0f);
    system->SetParticles(std::span<const engine::Particle>(particles.data(), particles.size()), count);
    SetEnabled(false);
}

}  // namespace game
