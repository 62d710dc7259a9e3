#pragma once
#include <memory>

#include "engine/render/Renderer.h"

namespace engine {

// A renderer that holds its own mesh (animated models); drawn like a mesh renderer, the mesh at
// the object's pose.
class SkinnedMeshRenderer : public Renderer {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    const Mesh* DrawnMesh() const override { return mesh_.get(); }

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
