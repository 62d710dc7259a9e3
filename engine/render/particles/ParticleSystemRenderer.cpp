/*
 * Turns the particles of a ParticleSystem into one mesh that the renderer keeps. DrawnMesh finds
 * the system, decides whether the kept mesh is out of date and calls Rebuild, which refills the
 * vertex arrays and hands them to the mesh. Both methods are const, so the mesh, the arrays and
 * the build marks they share are mutable.
 */
#include "engine/render/particles/ParticleSystemRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "engine/render/Camera.h"
#include "engine/render/particles/ParticleSystem.h"

namespace engine {

ParticleSystemRenderer::ParticleSystemRenderer() {
    shadowCastingMode = ShadowCastingMode::Off;
    receiveShadows = false;
}

// Gives null when there is no system or no particle. The pointer leads to a member that a later
// rebuild refills, so its contents hold until then.
const Mesh* ParticleSystemRenderer::DrawnMesh() const {
    if (!system_) system_ = GetComponent<ParticleSystem>();
    const ParticleSystem* system = system_.get();
    if (!system || system->particleCount() == 0) return nullptr;
    // Billboards follow the camera, so they are rebuilt every frame; meshes only on change.
    const bool stale = system->version() != builtVersion_ ||
                       (renderMode == ParticleSystemRenderMode::Billboard && Time::frameCount() != builtFrame_);
    if (stale) Rebuild(*system);
    return &mesh_;
}

void ParticleSystemRenderer::Rebuild(const ParticleSystem& system) const {
    builtVersion_ = system.version();
    builtFrame_ = Time::frameCount();
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    uvs_.clear();
    indices_.clear();

    // The mesh is drawn with this object's matrix: bring world-space particles into local space.
    const bool world = system.main.simulationSpace == ParticleSystemSimulationSpace::World;
    const Matrix4 toLocal = glm::inverse(transform()->localToWorldMatrix());
    // Undoes the object's own rotation, so world-space axes point the right way again once the
    // object's matrix is applied.
    const Quaternion localFromWorld = glm::inverse(transform()->rotation());

    // Mesh mode with an empty list is drawn as quads too, which also keeps the modulo below from
    // dividing by zero.
    if (renderMode == ParticleSystemRenderMode::Billboard || meshes.empty()) {
        Quaternion view = Quat::Identity();
        if (const Camera* camera = Camera::main()) view = camera->transform()->rotation();
        const Vector3 right = localFromWorld * (view * Vector3(1, 0, 0));
        const Vector3 up = localFromWorld * (view * Vector3(0, 1, 0));
        const Vector3 facing = localFromWorld * (view * Vector3(0, 0, -1));
        for (const Particle& p : system.particles()) {
            const Vector3 center = world ? Vector3(toLocal * Vector4(p.position, 1.0f)) : p.position;
            const float angle = glm::radians(p.rotation3D.z);
            const float half = p.startSize * 0.5f;
            // Turns the quad in its own plane: at 90 degrees r becomes up * half and u becomes
            // -right * half.
            const Vector3 r = (right * std::cos(angle) + up * std::sin(angle)) * half;
            const Vector3 u = (up * std::cos(angle) - right * std::sin(angle)) * half;
            const auto base = static_cast<std::uint32_t>(vertices_.size());
            vertices_.insert(vertices_.end(), {center - r - u, center - r + u, center + r + u, center + r - u});
            normals_.insert(normals_.end(), 4, facing);
            // A sprite fades out over the last third of its life instead of blinking away.
            Color c = p.startColor;
            // With a lifetime of 6, 2 left gives 1.0 and 1 left gives 0.5; a lifetime of zero
            // skips the division.
            if (p.startLifetime > 0.0f) c.a *= std::clamp(3.0f * p.remainingLifetime / p.startLifetime, 0.0f, 1.0f);
            colors_.insert(colors_.end(), 4, c);
            uvs_.insert(uvs_.end(), {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)});
            // Two triangles share the corners base and base + 2: the third quad has base 8 and
            // gives 8, 9, 10 and 8, 10, 11.
            indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    } else {
        for (const Particle& p : system.particles()) {
            // The seed picks the shape: seed 7 with 3 meshes takes entry 1. A null entry leaves
            // the particle undrawn.
            const Mesh* shapeMesh = meshes[p.randomSeed % meshes.size()].get();
            if (!shapeMesh) continue;
            const Vector3 center = world ? Vector3(toLocal * Vector4(p.position, 1.0f)) : p.position;
            const Quaternion turn = (world ? localFromWorld : Quat::Identity()) * Quat::Euler(p.rotation3D);
            const auto base = static_cast<std::uint32_t>(vertices_.size());
            const auto& v = shapeMesh->vertices();
            const auto& n = shapeMesh->normals();
            for (std::size_t i = 0; i < v.size(); ++i) {
                vertices_.push_back(center + turn * (v[i] * p.startSize));
                // Missing normals become straight up, so there is one per vertex.
                normals_.push_back(i < n.size() ? turn * n[i] : Vector3(0, 1, 0));
            }
            colors_.insert(colors_.end(), v.size(), p.startColor);
            uvs_.insert(uvs_.end(), v.size(), Vector2(0.0f));
            for (std::uint32_t index : shapeMesh->triangles()) indices_.push_back(base + index);
        }
    }
    mesh_.Clear();
    mesh_.SetVertices(vertices_);
    mesh_.SetNormals(normals_);
    mesh_.SetColors(colors_);
    mesh_.SetUVs(uvs_);
    mesh_.SetTriangles(indices_);
}

}  // namespace engine
