/*
 * Sets up a particle system's renderer to draw egg meshes, then replays the burst on request. A
 * missing system or renderer leaves the setup undone.
 */
#include "game/presentation/EggParticleExplosion.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/particles/ParticleSystemRenderer.h"

namespace game {

void EggParticleExplosion::Start() {
    engine::ParticleSystem* system = eggParticleSystem.get();
    if (!system) return;
    auto* renderer = system->GetComponent<engine::ParticleSystemRenderer>();
    if (!renderer) return;
    renderer->renderMode = engine::ParticleSystemRenderMode::Mesh;
    if (eggMaterial) renderer->SetSharedMaterial(eggMaterial);
    // Copied because the renderer is given pointers to const meshes, and a vector of one pointer
    // type does not convert to a vector of the other.
    std::vector<std::shared_ptr<const engine::Mesh>> meshes(eggMeshes.begin(), eggMeshes.end());
    renderer->SetMeshes(std::move(meshes));
}

void EggParticleExplosion::TriggerExplosion() {
    engine::ParticleSystem* system = eggParticleSystem.get();
    if (!system) return;
    system->Stop(engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    system->Play();
}

}  // namespace game
