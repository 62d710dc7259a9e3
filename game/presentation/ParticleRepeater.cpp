/*
 * Starts a repeating call when enabled and cancels it when disabled; the call is found by name in
 * the invokable list.
 */
#include "game/presentation/ParticleRepeater.h"

#include <array>

#include "engine/render/particles/ParticleSystem.h"

namespace game {

std::span<const engine::Invokable> ParticleRepeater::Invokables() const {
    static const std::array<engine::Invokable, 1> list{ENGINE_INVOKABLE(ParticleRepeater, PlayParticle)};
    return list;
}

void ParticleRepeater::Awake() { particleSystemToPlay = GetComponent<engine::ParticleSystem>(); }

void ParticleRepeater::OnEnable() { InvokeRepeating("PlayParticle", 0.5f, 2.0f); }

// Ends the running series, so that enabling again begins one fresh series.
void ParticleRepeater::OnDisable() { CancelInvoke("PlayParticle"); }

void ParticleRepeater::PlayParticle() {
    if (particleSystemToPlay) particleSystemToPlay->Play();
}

}  // namespace game
