#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

// The mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        owned_ = false;
        Changed();
    }
    // This filter's own copy of the mesh, made on first use, for changing it in place.
    const std::shared_ptr<Mesh>& mesh() {
        if (mesh_ && !owned_) {
            mesh_ = std::make_shared<Mesh>(*mesh_);
            owned_ = true;
            Changed();
        }
        return mesh_;
    }
    void OnDestroy() override { Changed(); }

private:
    // Renderers on the object learn of it at once instead of asking every frame.
    void Changed() {
        if (GameObject* object = gameObject()) Renderer::NoteMeshChanged(*object);
    }

    std::shared_ptr<Mesh> mesh_;
    bool owned_ = false;
};

}  // namespace engine
