#pragma once
#include "engine/core/Ref.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws the mesh of the MeshFilter on its object with its material slots (slot i draws
// sub-mesh i; extra slots draw the last sub-mesh again).
class MeshRenderer final : public Renderer {
public:
    MeshRenderer() { isMeshRenderer_ = true; }
    const Mesh* DrawnMesh() const override {
        if (!gameObject()) return nullptr;
        MeshFilter* filter = filter_.get();
        if (!filter) {
            filter_ = GetComponent<MeshFilter>();
            filter = filter_.get();
        }
        return filter ? filter->sharedMesh().get() : nullptr;
    }

private:
    mutable Ref<MeshFilter> filter_;
};

}  // namespace engine
