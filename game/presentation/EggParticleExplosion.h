#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Material;
class Mesh;
class ParticleSystem;
}  // namespace engine

namespace game {

// A particle burst drawn with egg meshes: the renderer switches to mesh particles at start.
class EggParticleExplosion : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> eggParticleSystem;
    std::vector<std::shared_ptr<engine::Mesh>> eggMeshes;
    std::shared_ptr<engine::Material> eggMaterial;

    void Start() override;
    // From the start, with the particles of an earlier burst cleared.
    void TriggerExplosion();
};

}  // namespace game
