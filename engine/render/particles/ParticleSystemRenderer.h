#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystem;

enum class ParticleSystemRenderMode { Billboard, Mesh };

// Draws the particles of the ParticleSystem on its object with its first material: as quads
// that face the main camera, or each particle as one of `meshes` (chosen by the particle's seed)
// turned by its 3D rotation and scaled by its size. Vertex colours carry the particle colours;
// billboards fade out over the last third of their life.
class ParticleSystemRenderer : public Renderer {
public:
    ParticleSystemRenderer();

    ParticleSystemRenderMode renderMode = ParticleSystemRenderMode::Billboard;
    std::vector<std::shared_ptr<const Mesh>> meshes;

    void SetMeshes(std::vector<std::shared_ptr<const Mesh>> list) { meshes = std::move(list); }

    const Mesh* DrawnMesh() const override;

private:
    void Rebuild(const ParticleSystem& system) const;

    mutable Ref<ParticleSystem> system_;
    mutable Mesh mesh_{"Particles"};
    mutable std::uint64_t builtVersion_ = ~0ull;
    mutable std::int64_t builtFrame_ = -1;
    mutable std::vector<Vector3> vertices_, normals_;
    mutable std::vector<Color> colors_;
    mutable std::vector<Vector2> uvs_;
    mutable std::vector<std::uint32_t> indices_;
};

}  // namespace engine
